"""Helpers both bank generators share: exact numbers, pt-BR money and the five alternatives."""
from fractions import Fraction


def exact(x, nd=3):
    """x as a Fraction, asserting it has at most nd decimal places (nothing is rounded away)."""
    f = Fraction(x).limit_denominator(10 ** 6) if isinstance(x, float) else Fraction(x)
    assert (f * 10 ** nd).denominator == 1, (x, nd)
    return f

def is_exact(x, nd=3):
    f = Fraction(x).limit_denominator(10 ** 6) if isinstance(x, float) else Fraction(x)
    return (f * 10 ** nd).denominator == 1

def decimal_digits(rest):
    """The digits after the comma of a fraction in [0, 1) with a finite decimal expansion."""
    dec = ''
    while rest:
        rest *= 10
        dec += str(rest.numerator // rest.denominator)
        rest -= rest.numerator // rest.denominator
    return dec

def money(x):
    """Brazilian money in text: R$ 1.234,50, from a value exact to the cent."""
    c = int(exact(x, 2) * 100)
    reais = f'{c // 100:,}'.replace(',', '.')
    return f'R$ {reais},{c % 100:02d}'

def choices(rnd, correct, wrong, fmt, fill=1, allow=lambda v: v >= 0):
    """Five alternatives distinct by value, the right one at a random place. Wrong values that
    equal the right one, repeat another, or fail `allow` are skipped; neighbours of the right
    value (steps of `fill`) make up the five. Returns (texts, index of the right one)."""
    key = lambda v: Fraction(v).limit_denominator(10 ** 6)
    values = [correct]
    for w in wrong:
        if len(values) == 5: break
        if allow(w) and key(w) not in {key(v) for v in values}: values.append(w)
    k = 1
    while len(values) < 5:
        for w in (correct + k * fill, correct - k * fill):
            if len(values) < 5 and allow(w) and key(w) not in {key(v) for v in values}:
                values.append(w)
        k += 1
    texts = [fmt(v) for v in values]
    assert len(set(texts)) == 5, texts
    order = list(range(5))
    rnd.shuffle(order)
    return [texts[i] for i in order], order.index(0)
