#!/usr/bin/python3
"""Reads a focus workbook with openpyxl and prints what the test checks, as JSON."""
import json
import sys

import openpyxl


def chart_ref(chart):
    series = chart.series[0]
    return {
        "type": chart.tagname,
        "title": "".join(r.t for p in chart.title.tx.rich.p for r in (p.r or [])),
        "name": series.tx.strRef.f if series.tx.strRef is not None else series.tx.v,
        "categories": (series.cat.numRef or series.cat.strRef).f,
        "values": series.val.numRef.f,
        "from": [chart.anchor._from.col, chart.anchor._from.row],
        "to": [chart.anchor.to.col, chart.anchor.to.row],
        "grouping": getattr(chart, "grouping", None),
    }


def main(path):
    book = openpyxl.load_workbook(path)
    out = {"sheets": book.sheetnames, "active": book.active.title, "merges": {}, "cells": {},
           "formats": {}, "charts": [], "kinds": {}}
    for ws in book.worksheets:
        out["merges"][ws.title] = sorted(str(r) for r in ws.merged_cells.ranges)
        cells = {}
        formats = {}
        kinds = {}
        for row in ws.iter_rows():
            for c in row:
                if c.value is None:
                    continue
                v = c.value
                cells[c.coordinate] = v.isoformat() if hasattr(v, "isoformat") else v
                formats[c.coordinate] = c.number_format
                kinds[c.coordinate] = c.data_type
        out["cells"][ws.title] = cells
        out["formats"][ws.title] = formats
        out["kinds"][ws.title] = kinds
    out["charts"] = [chart_ref(c) for c in book["Graficos"]._charts]
    out["width"] = {"Resumo.A": book["Resumo"].column_dimensions["A"].width,
                    "Sessoes.K": book["Sessoes"].column_dimensions["K"].width}
    out["height"] = {"Resumo.1": book["Resumo"].row_dimensions[1].height}
    out["fill"] = {"Resumo.A1": book["Resumo"]["A1"].fill.fgColor.rgb,
                   "Resumo.A1.bold": book["Resumo"]["A1"].font.b}
    json.dump(out, sys.stdout, ensure_ascii=False)


if __name__ == "__main__":
    main(sys.argv[1])
