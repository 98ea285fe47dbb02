/*
 * Serves account sign-up, sign-in, token refresh, logout and account deletion for a development
 * backend, keeping its state in SQLite tables. Requests enter through handle, and the ways of
 * proving identity (password, mailed code or link, PKCE code, refresh token) end in issueSession,
 * which signs an access token and stores a hashed refresh token. Handlers that hash or verify a
 * password split in three: checks on the loop, hashing on a worker, then database writes back on
 * the loop. A mailed link or the simulated provider page yields a short-lived flow code, which the
 * token endpoint later trades for a session. The auth tables must exist before anything else runs,
 * so the constructor creates them.
 */
#include "auth.h"

#include <glib.h>

#include <map>

#include "crypto.h"
#include "db.h"
#include "registry.h"

namespace devbackend {
namespace {

// Thirty days is 2,592,000,000 ms, more than a 32-bit int holds, so the LL suffix on the first
// factor is needed to make the whole product 64-bit.
constexpr long long kRefreshTtlMs = 30LL * 24 * 3600 * 1000;
// One hour. It is both the life of a mailed code and the window in which takeOtp counts an
// address's misses, so changing it moves both.
constexpr long long kOtpTtlMs = 3600LL * 1000;
// Ten minutes between the redirect that carries a flow code and its exchange in the pkce grant.
constexpr long long kFlowTtlMs = 10LL * 60 * 1000;
// Hashing cost grows with the password; nobody types more than this.
constexpr size_t kMaxPasswordBytes = 1024;
// Wrong one-time codes: a code dies after this many misses for its address, and an address takes
// no more codes after this many misses within a code's lifetime.
constexpr long long kOtpAttemptsPerCode = 5;
// Twice the per-code limit: an address can lose one code to five misses, ask for another, miss
// five more, and is then refused until old misses leave the window.
constexpr long long kOtpFailuresPerAddress = 10;

// Cuts spaces, tabs and line ends from both ends only. For " a b " the first kept index is 1 and
// the last is 3, so substr(1, 3) gives "a b". Blank input returns early, because npos cannot be
// used as a start position.
std::string trim(const std::string& s) {
  auto a = s.find_first_not_of(" \t\r\n");
  if (a == std::string::npos) return {};
  auto z = s.find_last_not_of(" \t\r\n");
  return s.substr(a, z - a + 1);
}

// Folds ASCII letters only, leaving bytes of multi-byte UTF-8 characters untouched and the result
// independent of the locale. Stored addresses and lookups both go through this, which is what
// makes email matching case-insensitive.
std::string lower(std::string s) {
  for (auto& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

bool plausibleEmail(const std::string& e) {
  auto at = e.find('@');
  return at != std::string::npos && at > 0 && at + 1 < e.size() &&
         e.find('.', at) != std::string::npos && e.find(' ') == std::string::npos &&
         e.size() <= 254;
}

// An empty body counts as an empty object, so an endpoint can report the missing field itself.
// JSON that is not an object comes back as null, which callers detect with is_object or which
// makes str return "".
Json bodyJson(const Request& r) {
  if (r.body.empty()) return Json::object();
  Json j = parseClientJson(r.body);
  return j.is_object() ? j : Json();
}

// A missing key, a value of another type and a non-object all read as "", so callers test for
// emptiness instead of handling type errors.
std::string str(const Json& j, const char* key) {
  if (!j.is_object() || !j.contains(key) || !j[key].is_string()) return {};
  return j[key].get<std::string>();
}

// The scheme name is matched in any case. The prefix "bearer " is 7 characters, so a header must
// be longer than that to hold a token; anything else gives "", which check treats as an anonymous
// caller.
std::string bearerOf(const Request& r) {
  std::string h = r.header("authorization");
  if (h.size() > 7 && lower(h.substr(0, 7)) == "bearer ") return trim(h.substr(7));
  return {};
}

// The PKCE S256 transform: the raw digest, not its hex form, is base64url-encoded, because that is
// what the client sent as its challenge.
std::string s256(const std::string& verifier) {
  return crypto::base64Url(crypto::sha256Raw(verifier));
}

}  // namespace

// The HTTP status is repeated in the body as code, while error_code carries the text that a client
// can branch on.
Response authError(int status, const std::string& code, const std::string& message) {
  return Response::json(status, Json{{"code", status}, {"error_code", code}, {"msg", message}});
}

Auth::Auth(Backend& b) : b_(b) {
  // Runs on each construction, so every statement has to tolerate existing tables. Refresh tokens,
  // flow codes and one-time codes are stored as hashes and looked up by hashing what the client
  // presents. auth_mail is the exception: it holds the code and link in the clear, because mailbox
  // hands them out.
  b_.db().exec(R"SQL(
    CREATE TABLE IF NOT EXISTS auth_users (
      id TEXT PRIMARY KEY, email TEXT UNIQUE NOT NULL, password_hash TEXT,
      email_confirmed_at TEXT, app_metadata TEXT NOT NULL, user_metadata TEXT NOT NULL,
      created_at TEXT NOT NULL, updated_at TEXT NOT NULL, last_sign_in_at TEXT);
    CREATE TABLE IF NOT EXISTS auth_sessions (
      id TEXT PRIMARY KEY, user_id TEXT NOT NULL, created_at TEXT NOT NULL);
    CREATE TABLE IF NOT EXISTS auth_refresh_tokens (
      token_hash TEXT PRIMARY KEY, session_id TEXT NOT NULL, user_id TEXT NOT NULL,
      revoked INTEGER NOT NULL DEFAULT 0, expires_ms INTEGER NOT NULL);
    CREATE TABLE IF NOT EXISTS auth_flows (
      code_hash TEXT PRIMARY KEY, user_id TEXT NOT NULL, challenge TEXT NOT NULL,
      method TEXT NOT NULL, kind TEXT NOT NULL, expires_ms INTEGER NOT NULL);
    CREATE TABLE IF NOT EXISTS auth_otps (
      token_hash TEXT PRIMARY KEY, otp_hash TEXT NOT NULL, email TEXT NOT NULL, kind TEXT NOT NULL,
      challenge TEXT, method TEXT, redirect_to TEXT, expires_ms INTEGER NOT NULL,
      misses INTEGER NOT NULL DEFAULT 0);
    CREATE TABLE IF NOT EXISTS auth_otp_failures (email TEXT NOT NULL, at_ms INTEGER NOT NULL);
    CREATE TABLE IF NOT EXISTS auth_mail (
      id INTEGER PRIMARY KEY AUTOINCREMENT, email TEXT NOT NULL, kind TEXT NOT NULL,
      otp TEXT NOT NULL, token_hash TEXT NOT NULL, link TEXT NOT NULL, sent_at TEXT NOT NULL);
  )SQL");
  // Databases made before codes counted their own misses.
  bool counted = false;
  // CREATE TABLE IF NOT EXISTS leaves an existing table as it is, so a new column has to be
  // detected and added separately. Field 1 of each table_info row is the column name.
  for (const auto& col : b_.db().query("PRAGMA table_info(auth_otps)"))
    if (col.at(1) == "misses") counted = true;
  // SQLite accepts a NOT NULL column on an existing table only with a non-null default, and that
  // default also starts codes already stored at zero misses.
  if (!counted) b_.db().exec("ALTER TABLE auth_otps ADD COLUMN misses INTEGER NOT NULL DEFAULT 0");
}

// Can be run at every start: an account that already exists is skipped before the costly password
// hash, and any changes made to it stay.
void Auth::seedDemoAccounts() {
  struct Demo {
    const char* email;
    const char* name;
    const char* kind;
  };
  const Demo demos[] = {{"aluna@pexaro.dev", "Aluna Demo", nullptr},
                        {"aluno@pexaro.dev", "Aluno Demo", nullptr},
                        {"responsavel@pexaro.dev", "Responsável Demo", "guardian"}};
  for (const auto& d : demos) {
    if (userIdByEmail(d.email)) continue;
    Json app = Json::object();
    // Only a demo with a kind gets the account_kind key; for the others the key is absent rather
    // than null.
    if (d.kind) app["account_kind"] = d.kind;
    createUser(d.email, crypto::hashPassword("pexaro123"), Json{{"name", d.name}}, app, true);
  }
  b_.log(
      "👤 contas de demonstração: aluna@pexaro.dev, aluno@pexaro.dev, responsavel@pexaro.dev "
      "(senha pexaro123)");
}

// Lower-cases its argument because createUser, sendMail and applyUserUpdate work with lower-case
// addresses. It does not trim, so callers holding typed input do that first.
std::optional<std::string> Auth::userIdByEmail(const std::string& email) const {
  auto rows = b_.db().query("SELECT id FROM auth_users WHERE email = ?", {lower(email)});
  if (rows.empty()) return std::nullopt;
  return rows[0][0].get<std::string>();
}

// Returns nullopt when the address is taken, which callers use as the final word on duplicates.
std::optional<std::string> Auth::createUser(const std::string& email,
                                            const std::string& passwordHash,
                                            const Json& userMetadata, const Json& appMetadata,
                                            bool confirmed) {
  if (userIdByEmail(email)) return std::nullopt;
  std::string id = crypto::uuid4();
  std::string now = b_.nowIso();
  // The provider fields are set after the caller's metadata is copied, so they override whatever
  // the caller passed under those names.
  Json app = appMetadata.is_object() ? appMetadata : Json::object();
  app["provider"] = "email";
  app["providers"] = Json::array({"email"});
  // An empty hash is stored as NULL, meaning the account has no password: the password grant and
  // the provider form both refuse such a row until updateUser sets one. Metadata that is not an
  // object is stored as {}, so userJson can rely on parsing an object.
  b_.db().query(
      "INSERT INTO auth_users (id, email, password_hash, email_confirmed_at, app_metadata, "
      "user_metadata, created_at, updated_at) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {id, lower(email), passwordHash.empty() ? Json(nullptr) : Json(passwordHash),
       confirmed ? Json(now) : Json(nullptr), app.dump(),
       (userMetadata.is_object() ? userMetadata : Json::object()).dump(), now, now});
  return id;
}

// Builds the public view of an account, leaving the password hash out of the query altogether. An
// unknown id gives JSON null, and an unconfirmed address shows null in both confirmation fields.
Json Auth::userJson(const std::string& id) const {
  auto rows = b_.db().query(
      "SELECT id, email, email_confirmed_at, app_metadata, user_metadata, created_at, updated_at, "
      "last_sign_in_at FROM auth_users WHERE id = ?",
      {id});
  if (rows.empty()) return nullptr;
  const auto& r = rows[0];
  return Json{{"id", r[0]},
              {"aud", "authenticated"},
              {"role", "authenticated"},
              {"email", r[1]},
              {"email_confirmed_at", r[2]},
              {"confirmed_at", r[2]},
              {"phone", ""},
              {"last_sign_in_at", r[7]},
              {"app_metadata", Json::parse(r[3].get<std::string>())},
              {"user_metadata", Json::parse(r[4].get<std::string>())},
              {"identities", Json::array()},
              {"created_at", r[5]},
              {"updated_at", r[6]},
              {"is_anonymous", false}};
}

// The raw token exists only in the returned value; the table keeps its SHA-256, so a lost token
// cannot be read back, only replaced. Revocation starts at the column default of 0.
std::string Auth::issueRefreshToken(const std::string& sessionId, const std::string& userId) {
  std::string token = crypto::randomToken(24);
  b_.db().query(
      "INSERT INTO auth_refresh_tokens (token_hash, session_id, user_id, expires_ms) VALUES (?, ?, "
      "?, ?)",
      {crypto::sha256Hex(token), sessionId, userId, b_.nowMs() + kRefreshTtlMs});
  return token;
}

// An empty sessionId means a fresh sign-in and opens a session row. The refresh grant passes the
// existing id, so a rotated token stays in the same session and logout or reuse detection still
// reaches it.
Json Auth::issueSession(const std::string& userId, std::string sessionId) {
  if (sessionId.empty()) {
    sessionId = crypto::uuid4();
    b_.db().query("INSERT INTO auth_sessions (id, user_id, created_at) VALUES (?, ?, ?)",
                  {sessionId, userId, b_.nowIso()});
  }
  b_.db().query("UPDATE auth_users SET last_sign_in_at = ? WHERE id = ?", {b_.nowIso(), userId});
  // Read after the sign-in time is written, so the returned user already shows this sign-in.
  Json user = userJson(userId);
  // JWT times are in seconds while nowMs is in milliseconds. With a ttl of 3600 and a clock at
  // 1,700,000,000,500 ms, iat is 1,700,000,000 and exp is 1,700,003,600.
  long long now = b_.nowMs() / 1000;
  long long ttl = b_.options().accessTokenTtlSeconds;
  // The metadata in the claims is a snapshot. A later change through updateUser reaches access
  // tokens only when the next one is issued.
  Json claims{{"sub", userId},
              {"aud", "authenticated"},
              {"role", "authenticated"},
              {"email", user["email"]},
              {"iat", now},
              {"exp", now + ttl},
              {"session_id", sessionId},
              {"app_metadata", user["app_metadata"]},
              {"user_metadata", user["user_metadata"]},
              {"is_anonymous", false}};
  return Json{{"access_token", crypto::signJwt(claims, b_.jwtSecret())},
              {"token_type", "bearer"},
              {"expires_in", ttl},
              {"expires_at", now + ttl},
              {"refresh_token", issueRefreshToken(sessionId, userId)},
              {"user", user}};
}

// Has three outcomes: anonymous set, userId set, or error and errorCode set. It looks at the
// signature, expiry and account but not at whether the session still exists; checkSession adds
// that.
AccessCheck Auth::check(const std::string& bearer) const {
  AccessCheck c;
  // The publishable key identifies the app rather than a user, so sending it as the bearer is the
  // same as sending none.
  if (bearer.empty() || crypto::constantTimeEquals(bearer, b_.options().publishableKey)) {
    c.anonymous = true;
    return c;
  }
  auto claims = crypto::verifyJwt(bearer, b_.jwtSecret());
  // A missing claim reads as null and fails its type test, so a correctly signed token without sub
  // or an integer exp is refused here instead of throwing further down.
  if (!claims || !(*claims)["sub"].is_string() || !(*claims)["exp"].is_number_integer()) {
    c.error = "invalid JWT: unable to parse or verify signature";
    c.errorCode = "PGRST301";
    return c;
  }
  // A token is already expired at the exact second of its exp, since the comparison includes
  // equality.
  if ((*claims)["exp"].get<long long>() * 1000 <= b_.nowMs()) {
    c.error = "JWT expired";
    c.errorCode = "PGRST303";
    return c;
  }
  std::string sub = (*claims)["sub"].get<std::string>();
  // A signature stays valid after the account is deleted, so the account itself has to be looked
  // up.
  if (b_.db().query("SELECT 1 FROM auth_users WHERE id = ?", {sub}).empty()) {
    c.error = "user from sub claim in JWT does not exist";
    c.errorCode = "PGRST301";
    return c;
  }
  c.userId = sub;
  if ((*claims)["session_id"].is_string()) c.sessionId = (*claims)["session_id"].get<std::string>();
  return c;
}

// Used by the auth endpoints, where logging out must take effect before the access token expires.
// Clearing userId is what makes callers refuse; the separate code lets them answer 403 instead of
// 401. A token without a session_id claim is judged by check alone.
AccessCheck Auth::checkSession(const std::string& bearer) const {
  AccessCheck c = check(bearer);
  if (c.userId && !c.sessionId.empty() &&
      b_.db().query("SELECT 1 FROM auth_sessions WHERE id = ?", {c.sessionId}).empty()) {
    c.userId.reset();
    c.error = "Session from session_id claim in JWT does not exist";
    c.errorCode = "session_not_found";
  }
  return c;
}

// Stores the PKCE challenge beside the user, so that only a client holding the matching verifier
// can redeem the code. The code itself is returned once and kept only as a hash.
std::string Auth::createFlowCode(const std::string& userId, const std::string& challenge,
                                 const std::string& method, const std::string& kind) {
  std::string code = crypto::uuid4();
  b_.db().query(
      "INSERT INTO auth_flows (code_hash, user_id, challenge, method, kind, expires_ms) VALUES (?, "
      "?, ?, ?, ?, ?)",
      {crypto::sha256Hex(code), userId, challenge, method, kind, b_.nowMs() + kFlowTtlMs});
  return code;
}

// Decides where codes and tokens may be sent, so every redirect target has to pass here before
// use. An empty string is refused, and callers treat it as no redirect.
bool Auth::allowedRedirect(const std::string& url) const {
  // The app's own callback link, which the desktop hands to the app.
  static const std::string kAppCallback = "pexaro://login-callback";
  // rfind with position 0 tests for a prefix. What follows the prefix must be nothing, a query, or
  // a slash with an optional query, so a longer host name that merely begins the same way does not
  // match.
  if (url.rfind(kAppCallback, 0) == 0) {
    std::string rest = url.substr(kAppCallback.size());
    return rest.empty() || rest[0] == '?' || rest == "/" || rest.rfind("/?", 0) == 0;
  }
  // Loopback: the desktop sign-in callback and this server's own pages.
  for (const char* prefix : {"http://localhost:", "http://127.0.0.1:", "http://[::1]:"}) {
    if (url.rfind(prefix, 0) == 0) {
      std::string rest = url.substr(std::string(prefix).size());
      // The port must be digits up to the end, a slash or a question mark. With "5173/cb" the scan
      // stops at 4 on a slash and passes; with "80.example" it stops at 2 on a dot and fails, as
      // does a missing port.
      size_t i = 0;
      while (i < rest.size() && g_ascii_isdigit(rest[i])) ++i;
      return i > 0 && (i == rest.size() || rest[i] == '/' || rest[i] == '?');
    }
  }
  return false;
}

// Nothing leaves the machine: the message is a row in auth_mail plus a log line. Each call adds a
// new code and leaves earlier ones for the address valid until they are used, expire or collect
// too many misses.
void Auth::sendMail(const std::string& email, const std::string& kind, const std::string& challenge,
                    const std::string& method, const std::string& redirectTo) {
  // Despite its name this is the raw link token. The link and the mailbox carry it as it is, and
  // auth_otps stores its SHA-256.
  std::string tokenHash = crypto::randomToken(24);
  // Six digits drawn from the secure source.
  std::string rnd = crypto::randomBytes(4);
  unsigned v = 0;
  // Packs four bytes into one number, high byte first. The cast to unsigned char stops a byte of
  // 0x80 or more from sign-extending over the bits already gathered.
  for (char c : rnd) v = (v << 8) | static_cast<unsigned char>(c);
  char otp[8];
  // Zero padding keeps the code at six digits: bytes 00 0F 42 41 make 1,000,001, whose remainder
  // is 1, printed as 000001. The buffer holds those six characters and the terminator.
  std::snprintf(otp, sizeof otp, "%06u", v % 1000000);
  // The code is hashed together with the lower-cased address, so the same six digits mailed to two
  // people give different hashes. takeOtp must build the identical "code:address" string or no
  // code will match.
  b_.db().query(
      "INSERT INTO auth_otps (token_hash, otp_hash, email, kind, challenge, method, redirect_to, "
      "expires_ms) VALUES (?, ?, ?, ?, ?, ?, ?, ?)",
      {crypto::sha256Hex(tokenHash), crypto::sha256Hex(std::string(otp) + ":" + lower(email)),
       lower(email), kind, challenge.empty() ? Json(nullptr) : Json(challenge),
       method.empty() ? Json(nullptr) : Json(method),
       redirectTo.empty() ? Json(nullptr) : Json(redirectTo), b_.nowMs() + kOtpTtlMs});
  // GLib allocates the escaped string, so it is copied into the link and then freed with g_free.
  gchar* escHash = g_uri_escape_string(tokenHash.c_str(), nullptr, FALSE);
  std::string link = b_.baseUrl() + "/auth/v1/verify?token=" + escHash + "&type=" + kind;
  g_free(escHash);
  if (!redirectTo.empty()) {
    gchar* esc = g_uri_escape_string(redirectTo.c_str(), nullptr, FALSE);
    link += std::string("&redirect_to=") + esc;
    g_free(esc);
  }
  b_.db().query(
      "INSERT INTO auth_mail (email, kind, otp, token_hash, link, sent_at) VALUES (?, ?, ?, ?, ?, "
      "?)",
      {lower(email), kind, std::string(otp), tokenHash, link, b_.nowIso()});
  b_.log("📧 e-mail (" + kind + ") para " + lower(email) + ": código " + otp + " · " + link);
}

// Returns an address's messages oldest first, so the latest code is the last element; an address
// with no mail gives an empty array.
Json Auth::mailbox(const std::string& email) const {
  Json out = Json::array();
  for (const auto& r :
       b_.db().query("SELECT kind, otp, token_hash, link, sent_at FROM auth_mail WHERE email = ? "
                     "ORDER BY id",
                     {lower(email)}))
    out.push_back(Json{
        {"kind", r[0]}, {"otp", r[1]}, {"token_hash", r[2]}, {"link", r[3]}, {"sent_at", r[4]}});
  return out;
}

// Method and path must both match, so a known path with the wrong method falls through to the 404;
// health alone answers any method.
Response Auth::handle(const Request& r, const std::string& path) {
  return guarded([&]() -> Response {
    if (path == "signup" && r.method == "POST") return signup(r);
    if (path == "token" && r.method == "POST") return token(r);
    if (path == "logout" && r.method == "POST") return logout(r);
    if (path == "recover" && r.method == "POST") return recover(r);
    if ((path == "otp" || path == "magiclink") && r.method == "POST") return otp(r);
    if (path == "verify" && r.method == "POST") return verifyPost(r);
    if (path == "verify" && r.method == "GET") return verifyGet(r);
    if (path == "user" && r.method == "GET") return user(r);
    if (path == "user" && r.method == "PUT") return updateUser(r);
    if (path == "authorize" && r.method == "GET") return authorize(r);
    if (path == "authorize" && r.method == "POST") return authorizeForm(r);
    if (path == "settings" && r.method == "GET")
      return Response::json(200, Json{{"external", {{"email", true}, {"google", true}}},
                                      {"disable_signup", false},
                                      {"mailer_autoconfirm", !b_.options().confirmEmail}});
    if (path == "health") return Response::json(200, Json{{"name", "pexaro-devbackend"}});
    return authError(404, "not_found", "Not found");
  });
}

// Turns database errors into a 500 with the detail kept in the log, and JSON errors into a 400.
// Other exception types pass through to the caller.
Response Auth::guarded(const std::function<Response()>& handler) {
  try {
    return handler();
  } catch (const SqlError& e) {
    b_.log("⚠️ auth sql: " + std::string(e.what()));
    return authError(500, "unexpected_failure", "Unexpected failure");
  } catch (const Json::exception&) {
    return authError(400, "validation_failed", "Invalid request body");
  }
}

// Takes a function that returns a function: the outer one does the slow hashing, the inner one
// touches the database. The inner one is wrapped in guarded again, because the guard set up by
// handle has already returned by the time it runs.
Response Auth::offload(std::function<std::function<Response()>()> work) {
  // The worker only runs `work`; `this` is used by what it returns, back on the loop.
  return Response::offload([this, work = std::move(work)]() -> std::function<Response()> {
    std::function<Response()> finish = work();
    return [this, finish = std::move(finish)] { return guarded(finish); };
  });
}

Response Auth::signup(const Request& r) {
  Json body = bodyJson(r);
  if (!body.is_object()) return authError(400, "bad_json", "Could not parse request body as JSON");
  std::string email = lower(trim(str(body, "email")));
  std::string password = str(body, "password");
  if (!plausibleEmail(email))
    return authError(400, "validation_failed", "Unable to validate email address: invalid format");
  if (password.size() < 6)
    return authError(422, "weak_password", "Password should be at least 6 characters.");
  if (password.size() > kMaxPasswordBytes)
    return authError(422, "validation_failed", "Password is too long");
  // An early answer that spares the hashing work. It is not the deciding check, since createUser
  // looks again once the hash is ready.
  if (userIdByEmail(email)) return authError(422, "user_already_exists", "User already registered");
  Json data = body.contains("data") ? body["data"] : Json::object();
  std::string redirect = r.param("redirect_to") ? *r.param("redirect_to") : "";
  // A redirect that is not allowed is dropped rather than refused, so the sign-up still goes
  // through and the link ends on a plain page.
  if (!redirect.empty() && !allowedRedirect(redirect)) redirect.clear();
  // A PKCE sign-up: the confirmation link brings a code back to the app's callback.
  std::pair<std::string, std::string> pkce{str(body, "code_challenge"),
                                           str(body, "code_challenge_method")};
  // Everything is captured by value, as the request and these locals may be gone when the worker
  // runs.
  return offload([this, email, password, data, redirect, pkce]() -> std::function<Response()> {
    std::string hash = crypto::hashPassword(password);
    return [this, email, hash, data, redirect, pkce]() {
      // Another sign-up may have taken the address while the hash was made.
      const bool confirm = b_.options().confirmEmail;
      // Without mail confirmation the account starts out confirmed and gets a session at once;
      // with it, email_confirmed_at stays null until a verify call fills it in.
      auto id = createUser(email, hash, data, Json::object(), !confirm);
      if (!id) return authError(422, "user_already_exists", "User already registered");
      b_.log("👤 nova conta " + email);
      if (!confirm) return Response::json(200, issueSession(*id));
      // No session until the mail's link is followed.
      sendMail(email, "signup", pkce.first, pkce.second, redirect);
      return Response::json(200, userJson(*id));
    };
  });
}

// Handles three grants. The password one answers through offload, while refresh_token and pkce
// need only fast hashes and finish directly on the loop.
Response Auth::token(const Request& r) {
  const std::string* grant = r.param("grant_type");
  Json body = bodyJson(r);
  if (!grant || !body.is_object())
    return authError(400, "validation_failed", "unsupported_grant_type");
  if (*grant == "password") {
    std::string email = lower(trim(str(body, "email")));
    std::string password = str(body, "password");
    auto rows = b_.db().query(
        "SELECT id, password_hash, email_confirmed_at FROM auth_users WHERE "
        "email = ?",
        {email});
    // An unknown address, an account without a password and an oversized password get the same
    // answer as a wrong password.
    if (rows.empty() || !rows[0][1].is_string() || password.size() > kMaxPasswordBytes)
      return authError(400, "invalid_credentials", "Invalid login credentials");
    std::string userId = rows[0][0].get<std::string>();
    std::string stored = rows[0][1].get<std::string>();
    bool confirmed = !rows[0][2].is_null();
    return offload([this, password, stored, userId, confirmed]() -> std::function<Response()> {
      bool match = crypto::verifyPassword(password, stored);
      return [this, match, userId, confirmed]() {
        if (!match) return authError(400, "invalid_credentials", "Invalid login credentials");
        // Tested after the match, so only someone who knows the password learns that the address
        // is unconfirmed.
        if (!confirmed) return authError(400, "email_not_confirmed", "Email not confirmed");
        return Response::json(200, issueSession(userId));
      };
    });
  }
  if (*grant == "refresh_token") {
    std::string token = str(body, "refresh_token");
    auto rows = b_.db().query(
        "SELECT session_id, user_id, revoked, expires_ms FROM auth_refresh_tokens WHERE "
        "token_hash = ?",
        {crypto::sha256Hex(token)});
    if (token.empty() || rows.empty())
      return authError(400, "refresh_token_not_found",
                       "Invalid Refresh Token: Refresh Token Not Found");
    const auto& row = rows[0];
    // Checked before expiry, so a token that was used and has since expired still counts as reuse.
    // row[0] is the session id, which reaches every refresh token descended from that sign-in.
    if (row[2].get<long long>() != 0) {
      // Reuse of a rotated token ends the whole session.
      b_.db().query("UPDATE auth_refresh_tokens SET revoked = 1 WHERE session_id = ?", {row[0]});
      return authError(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
    }
    if (row[3].get<long long>() <= b_.nowMs())
      return authError(400, "session_expired", "Session Expired");
    std::string sessionId = row[0].get<std::string>(), userId = row[1].get<std::string>();
    // Each refresh token works once: it is revoked before its successor is issued. Keeping the
    // row, instead of deleting it, is what lets a second use be recognised.
    b_.db().query("UPDATE auth_refresh_tokens SET revoked = 1 WHERE token_hash = ?",
                  {crypto::sha256Hex(token)});
    return Response::json(200, issueSession(userId, sessionId));
  }
  if (*grant == "pkce") {
    std::string code = str(body, "auth_code"), verifier = str(body, "code_verifier");
    if (code.empty() || verifier.empty())
      return authError(400, "validation_failed",
                       "invalid request: both auth code and code "
                       "verifier should be non-empty");
    auto rows = b_.db().query(
        "SELECT user_id, challenge, method, kind, expires_ms FROM auth_flows WHERE code_hash = ?",
        {crypto::sha256Hex(code)});
    if (rows.empty() || rows[0][4].get<long long>() <= b_.nowMs())
      return authError(404, "flow_state_not_found",
                       "invalid flow state, no valid flow state found");
    // Removed before the verifier is compared, so a code gets a single attempt; after a wrong
    // verifier the client has to start the flow again.
    b_.db().query("DELETE FROM auth_flows WHERE code_hash = ?", {crypto::sha256Hex(code)});
    std::string method = lower(rows[0][2].get<std::string>());
    // Any method other than "plain", in any letter case, is treated as S256. For plain, the
    // challenge is the verifier itself.
    std::string expected = method == "plain" ? verifier : s256(verifier);
    if (!crypto::constantTimeEquals(expected, rows[0][1].get<std::string>()))
      return authError(403, "bad_code_verifier",
                       "code challenge does not match previously saved code verifier");
    Json session = issueSession(rows[0][0].get<std::string>());
    return Response::json(200, session);
  }
  return authError(400, "validation_failed", "unsupported_grant_type");
}

// Takes effect in two places: revoked refresh tokens stop renewal, and deleted session rows make
// checkSession refuse access tokens that have not yet expired.
Response Auth::logout(const Request& r) {
  AccessCheck c = checkSession(bearerOf(r));
  if (c.errorCode == "session_not_found") return authError(403, c.errorCode, c.error);
  if (!c.userId)
    return authError(401, "no_authorization", "This endpoint requires a valid Bearer token");
  // Only "local" and "others" are told apart; a missing or unknown scope ends every session of the
  // user.
  std::string scope = r.param("scope") ? *r.param("scope") : "global";
  // The ended sessions go, so their access tokens are refused here from now on.
  if (scope == "local") {
    b_.db().query("UPDATE auth_refresh_tokens SET revoked = 1 WHERE session_id = ?", {c.sessionId});
    b_.db().query("DELETE FROM auth_sessions WHERE id = ?", {c.sessionId});
  } else if (scope == "others") {
    b_.db().query(
        "UPDATE auth_refresh_tokens SET revoked = 1 WHERE user_id = ? AND session_id <> ?",
        {*c.userId, c.sessionId});
    b_.db().query("DELETE FROM auth_sessions WHERE user_id = ? AND id <> ?",
                  {*c.userId, c.sessionId});
  } else {
    b_.db().query("UPDATE auth_refresh_tokens SET revoked = 1 WHERE user_id = ?", {*c.userId});
    b_.db().query("DELETE FROM auth_sessions WHERE user_id = ?", {*c.userId});
  }
  return Response::empty(204);
}

// Mails a recovery code but changes nothing on the account. Following the code yields an ordinary
// session, with which updateUser can set a new password.
Response Auth::recover(const Request& r) {
  Json body = bodyJson(r);
  std::string email = lower(trim(str(body, "email")));
  if (!plausibleEmail(email))
    return authError(400, "validation_failed", "Unable to validate email address: invalid format");
  std::string redirect = r.param("redirect_to") ? *r.param("redirect_to") : "";
  if (!redirect.empty() && !allowedRedirect(redirect)) redirect.clear();
  // Same answer whether or not the address exists.
  if (userIdByEmail(email))
    sendMail(email, "recovery", str(body, "code_challenge"), str(body, "code_challenge_method"),
             redirect);
  return Response::json(200, Json::object());
}

Response Auth::otp(const Request& r) {
  Json body = bodyJson(r);
  std::string email = lower(trim(str(body, "email")));
  if (!plausibleEmail(email))
    return authError(400, "validation_failed", "Unable to validate email address: invalid format");
  // Creating an account is the default: a missing create_user counts as true, while any present
  // value other than true turns it off.
  bool create = !body.contains("create_user") || body["create_user"] == true;
  if (!userIdByEmail(email)) {
    if (!create) return authError(422, "otp_disabled", "Signups not allowed for otp");
    // The empty hash makes an account without a password, and it stays unconfirmed until the
    // mailed code is used.
    createUser(email, {}, body.contains("data") ? body["data"] : Json::object(), Json::object(),
               false);
  }
  std::string redirect = r.param("redirect_to") ? *r.param("redirect_to") : "";
  if (!redirect.empty() && !allowedRedirect(redirect)) redirect.clear();
  sendMail(email, "magiclink", str(body, "code_challenge"), str(body, "code_challenge_method"),
           redirect);
  return Response::json(200, Json::object());
}

namespace {
// What remains of a code after its row is deleted. Columns that were NULL, such as the challenge
// of a request without PKCE, are empty strings here.
struct OtpRow {
  std::string tokenHashKey, email, kind, challenge, method, redirect;
};
}  // namespace

// Shared by both verify forms: finds and consumes the one-time code. A code typed with its
// address is six digits, so misses are counted: `limited` is set when the address has used up its
// attempts.
static std::optional<OtpRow> takeOtp(Backend& b, const std::string& type, const std::string& email,
                                     const std::string& otp, const std::string& tokenHash,
                                     bool* limited = nullptr) {
  // A link token takes precedence over a typed code and skips the miss counting, which only the
  // guessable six-digit form needs. If neither a token nor a code with an address is given, rows
  // stays empty and the result is nullopt.
  std::vector<std::vector<Json>> rows;
  if (!tokenHash.empty()) {
    rows = b.db().query(
        "SELECT token_hash, email, kind, challenge, method, redirect_to, expires_ms FROM auth_otps "
        "WHERE token_hash = ?",
        {crypto::sha256Hex(tokenHash)});
  } else if (!otp.empty() && !email.empty()) {
    const std::string address = lower(email);
    const long long now = b.nowMs();
    // Old misses are purged first, so the count below covers just the last hour. A miss recorded
    // at time 0 stops counting at 3,600,000 ms.
    b.db().query("DELETE FROM auth_otp_failures WHERE at_ms <= ?", {now - kOtpTtlMs});
    auto misses = b.db().query("SELECT count(*) FROM auth_otp_failures WHERE email = ?", {address});
    // Refuses before looking the code up: after ten misses even the right code is turned away, and
    // the refused try adds no miss of its own.
    if (misses.at(0).at(0).get<long long>() >= kOtpFailuresPerAddress) {
      if (limited) *limited = true;
      return std::nullopt;
    }
    rows = b.db().query(
        "SELECT token_hash, email, kind, challenge, method, redirect_to, expires_ms FROM auth_otps "
        "WHERE otp_hash = ?",
        {crypto::sha256Hex(otp + ":" + address)});
    if (rows.empty()) {
      // A miss is written twice on purpose. This row follows the address and survives a newly
      // mailed code, while the misses column belongs to each code and starts at zero for a new
      // one.
      b.db().query("INSERT INTO auth_otp_failures (email, at_ms) VALUES (?, ?)", {address, now});
      // Each live code counts the misses made while it lived, never those before it was sent
      // (a clock cannot tell them apart within one millisecond).
      b.db().query("UPDATE auth_otps SET misses = misses + 1 WHERE email = ?", {address});
      b.db().query("DELETE FROM auth_otps WHERE email = ? AND misses >= ?",
                   {address, kOtpAttemptsPerCode});
      return std::nullopt;
    }
  }
  if (rows.empty()) return std::nullopt;
  const auto& r = rows[0];
  // Spent as soon as it is found, ahead of the expiry and type checks, so a token presented late
  // or with the wrong type cannot be tried again.
  b.db().query("DELETE FROM auth_otps WHERE token_hash = ?", {r[0]});
  if (r[6].get<long long>() <= b.nowMs()) return std::nullopt;
  std::string kind = r[2].get<std::string>();
  // The type "email" stands for both sign-in and sign-up mail but not for recovery, which has to
  // be asked for by name. For example, type "email" accepts a "signup" code and rejects a
  // "recovery" one.
  bool kindOk = kind == type || (type == "email" && (kind == "magiclink" || kind == "signup")) ||
                (type == "magiclink" && kind == "magiclink");
  if (!kindOk) return std::nullopt;
  auto s = [](const Json& j) { return j.is_string() ? j.get<std::string>() : std::string(); };
  return OtpRow{s(r[0]), s(r[1]), kind, s(r[3]), s(r[4]), s(r[5])};
}

// Verifies from JSON, with either a typed code and its address or a token_hash, and answers with a
// session directly instead of redirecting.
Response Auth::verifyPost(const Request& r) {
  Json body = bodyJson(r);
  bool limited = false;
  auto row = takeOtp(b_, str(body, "type"), str(body, "email"), str(body, "token"),
                     str(body, "token_hash"), &limited);
  // Must come before the test of row, which is also empty when the address is limited; otherwise
  // the 429 would be reported as an expired code.
  if (limited) return authError(429, "over_request_rate_limit", "Request rate limit reached");
  if (!row) return authError(403, "otp_expired", "Token has expired or is invalid");
  auto id = userIdByEmail(row->email);
  if (!id) return authError(404, "user_not_found", "User not found");
  // Using a mailed code proves control of the address. coalesce keeps the first confirmation time
  // on later sign-ins.
  b_.db().query(
      "UPDATE auth_users SET email_confirmed_at = coalesce(email_confirmed_at, ?) WHERE "
      "id = ?",
      {b_.nowIso(), *id});
  return Response::json(200, issueSession(*id));
}

// Target of the mailed link, opened in a browser, so results are redirects or small pages rather
// than JSON.
Response Auth::verifyGet(const Request& r) {
  std::string type = r.param("type") ? *r.param("type") : "";
  std::string token = r.param("token") ? *r.param("token") : "";
  // The address and code are left empty, so only the link-token branch can match.
  auto row = takeOtp(b_, type, "", "", token);
  std::string redirect = r.param("redirect_to") ? *r.param("redirect_to") : "";
  // The redirect in the link is checked again, since a URL can be edited. If it fails, the one
  // stored with the code is used, and if that is missing too, the browser gets a plain page.
  if (!allowedRedirect(redirect))
    redirect = row && allowedRedirect(row->redirect) ? row->redirect : "";
  auto page = [](const std::string& text) {
    Response res;
    res.contentType = "text/html; charset=utf-8";
    res.body = "<!doctype html><meta charset=utf-8><title>Pexaro</title><p>" + text + "</p>";
    return res;
  };
  if (!row) {
    if (redirect.empty()) {
      Response res = page("Link inválido ou expirado.");
      res.status = 403;
      return res;
    }
    Response res = Response::empty(303);
    // An address that already has a query takes the error after "&", otherwise after "?". Status
    // 303 makes the browser follow with a GET.
    res.headers.emplace_back("Location", redirect +
                                             (redirect.find('?') == std::string::npos ? "?" : "&") +
                                             "error=access_denied&error_code=otp_expired");
    return res;
  }
  auto id = userIdByEmail(row->email);
  if (!id) return authError(404, "user_not_found", "User not found");
  b_.db().query(
      "UPDATE auth_users SET email_confirmed_at = coalesce(email_confirmed_at, ?) WHERE "
      "id = ?",
      {b_.nowIso(), *id});
  // Without a redirect there is nowhere to hand a session to, so none is issued; the link only
  // confirms the address.
  if (redirect.empty()) return page("E-mail confirmado. Volte ao Pexaro.");
  Response res = Response::empty(303);
  std::string sep = redirect.find('?') == std::string::npos ? "?" : "&";
  // A stored challenge means the request began with PKCE: the redirect then carries a flow code to
  // be traded with the verifier. Without one, the session travels in the redirect itself.
  if (!row->challenge.empty()) {
    std::string code =
        createFlowCode(*id, row->challenge, row->method.empty() ? "s256" : row->method, row->kind);
    res.headers.emplace_back("Location", redirect + sep + "code=" + code);
  } else {
    Json s = issueSession(*id);
    auto esc = [](const std::string& v) {
      gchar* e = g_uri_escape_string(v.c_str(), nullptr, FALSE);
      std::string out(e);
      g_free(e);
      return out;
    };
    // The tokens go after "#", a part of the URL that browsers keep to themselves and do not send
    // to the server. They are escaped so that no character in them can end a parameter early.
    res.headers.emplace_back(
        "Location", redirect + "#access_token=" + esc(s["access_token"].get<std::string>()) +
                        "&refresh_token=" + esc(s["refresh_token"].get<std::string>()) +
                        "&expires_in=" + std::to_string(s["expires_in"].get<long long>()) +
                        "&expires_at=" + std::to_string(s["expires_at"].get<long long>()) +
                        "&token_type=bearer&type=" + row->kind);
  }
  return res;
}

namespace {
// Maps a failed check to a response: 403 for a session that has ended, 401 for the rest. An
// anonymous check has no error text, hence the fallback message.
Response refusedBearer(const AccessCheck& c) {
  if (c.errorCode == "session_not_found") return authError(403, c.errorCode, c.error);
  return authError(401, "bad_jwt", c.error.empty() ? "invalid JWT" : c.error);
}
}  // namespace

Response Auth::user(const Request& r) {
  AccessCheck c = checkSession(bearerOf(r));
  if (!c.userId) return refusedBearer(c);
  return Response::json(200, userJson(*c.userId));
}

Response Auth::updateUser(const Request& r) {
  AccessCheck c = checkSession(bearerOf(r));
  if (!c.userId) return refusedBearer(c);
  Json body = bodyJson(r);
  if (!body.is_object()) return authError(400, "bad_json", "Could not parse request body as JSON");
  // Without a password there is nothing to hash, so the update runs directly on the loop.
  if (!body.contains("password")) return applyUserUpdate(*c.userId, body);
  std::string pw = str(body, "password");
  if (pw.size() < 6)
    return authError(422, "weak_password", "Password should be at least 6 characters.");
  if (pw.size() > kMaxPasswordBytes)
    return authError(422, "validation_failed", "Password is too long");
  auto rows = b_.db().query("SELECT password_hash FROM auth_users WHERE id = ?", {*c.userId});
  // Empty when the account has no password yet, in which case there is nothing to compare and the
  // first password can be set.
  std::string old = !rows.empty() && rows[0][0].is_string() ? rows[0][0].get<std::string>() : "";
  std::string userId = *c.userId;
  return offload([this, pw, old, userId, body]() -> std::function<Response()> {
    bool same = !old.empty() && crypto::verifyPassword(pw, old);
    // The hash is left empty when the passwords match; the finishing step returns its error before
    // it could be written.
    std::string hash = same ? std::string() : crypto::hashPassword(pw);
    return [this, same, hash, userId, body]() {
      if (same)
        return authError(422, "same_password",
                         "New password should be different from the old password.");
      b_.db().query("UPDATE auth_users SET password_hash = ?, updated_at = ? WHERE id = ?",
                    {hash, b_.nowIso(), userId});
      return applyUserUpdate(userId, body);
    };
  });
}

// Applies the data and email parts of the body; the password has been stored by then if one was
// sent. Keys that are not in the body leave their columns alone.
Response Auth::applyUserUpdate(const std::string& userId, const Json& body) {
  std::string now = b_.nowIso();
  if (body.contains("data") && body["data"].is_object()) {
    auto rows = b_.db().query("SELECT user_metadata FROM auth_users WHERE id = ?", {userId});
    Json meta = Json::parse(rows.at(0).at(0).get<std::string>());
    // A merge of top-level keys: with {a:1, b:2} stored and {b:3} sent, the result is {a:1, b:3}.
    // A nested object is replaced whole, and a key sent as null is kept with the value null.
    for (auto it = body["data"].begin(); it != body["data"].end(); ++it)
      meta[it.key()] = it.value();
    b_.db().query("UPDATE auth_users SET user_metadata = ?, updated_at = ? WHERE id = ?",
                  {meta.dump(), now, userId});
  }
  if (body.contains("email")) {
    std::string email = lower(trim(str(body, "email")));
    if (!plausibleEmail(email))
      return authError(400, "validation_failed",
                       "Unable to validate email address: invalid format");
    auto other = userIdByEmail(email);
    // Sending one's own current address is allowed; only an address held by a different account is
    // a conflict.
    if (other && *other != userId)
      return authError(422, "email_exists",
                       "A user with this email address has already been registered");
    b_.db().query("UPDATE auth_users SET email = ?, updated_at = ? WHERE id = ?",
                  {email, now, userId});
  }
  return Response::json(200, userJson(userId));
}

namespace {

// Escapes text for element content and for quoted attributes alike, since GLib converts quotes as
// well as angle brackets and ampersands. Request values placed in the page go through it,
// otherwise a quote in one would end its attribute.
std::string html(const std::string& text) {
  gchar* e = g_markup_escape_text(text.c_str(), -1);
  std::string out(e);
  g_free(e);
  return out;
}

// The sign-in request as it travels from the query to the hidden form fields and back.
// authorizeForm fills it by position, so the order of the fields matters.
struct AuthorizeParams {
  std::string provider, redirect, challenge, method, email;
};

// The stand-in for the provider's sign-in page: it names no account and asks for the password of
// the one typed in.
Response authorizePage(const AuthorizeParams& p, const std::string& error, int status) {
  // The server stores nothing between showing the form and receiving it, so the redirect and
  // challenge ride along as hidden inputs. A page shown again after a wrong password carries the
  // same values, but not the password.
  auto hidden = [](const char* name, const std::string& value) {
    return std::string("<input type=\"hidden\" name=\"") + name + "\" value=\"" + html(value) +
           "\">";
  };
  std::string page =
      "<!doctype html><html lang=\"pt-BR\"><meta charset=\"utf-8\"><title>Pexaro (dev)</title>"
      "<body style=\"font-family:sans-serif;background:#1A1A1A;color:#eee;padding:32px\">"
      "<h2>Entrar com " +
      std::string(p.provider == "google" ? "Google" : "provedor") +
      " (servidor de desenvolvimento)</h2>";
  if (!error.empty()) page += "<p style=\"color:#FF6B6B\">" + html(error) + "</p>";
  page += "<form method=\"post\" action=\"/auth/v1/authorize\">" + hidden("provider", p.provider) +
          hidden("redirect_to", p.redirect) + hidden("code_challenge", p.challenge) +
          hidden("code_challenge_method", p.method) +
          "<p><label>E-mail<br><input type=\"email\" name=\"email\" autocomplete=\"username\" "
          "value=\"" +
          html(p.email) +
          "\" required></label></p>"
          "<p><label>Senha<br><input type=\"password\" name=\"password\" "
          "autocomplete=\"current-password\" required></label></p>"
          "<p><button type=\"submit\">Entrar</button></p></form></body></html>";
  Response res;
  res.status = status;
  res.contentType = "text/html; charset=utf-8";
  res.body = page;
  return res;
}

}  // namespace

// Validates the request and shows the form; no account is looked up and no code is made at this
// stage. Unlike signup, a redirect that is not allowed is an error here, because the flow has no
// other way to deliver its code.
Response Auth::authorize(const Request& r) {
  AuthorizeParams p;
  p.provider = r.param("provider") ? *r.param("provider") : "";
  p.redirect = r.param("redirect_to") ? *r.param("redirect_to") : "";
  p.challenge = r.param("code_challenge") ? *r.param("code_challenge") : "";
  p.method = r.param("code_challenge_method") ? *r.param("code_challenge_method") : "s256";
  p.email = r.param("login_hint") ? *r.param("login_hint") : "";
  if (p.provider.empty()) return authError(400, "validation_failed", "Unsupported provider");
  if (!allowedRedirect(p.redirect))
    return authError(400, "validation_failed", "redirect_to must be a loopback address");
  if (p.challenge.empty())
    return authError(400, "validation_failed", "PKCE code challenge required");
  // A hint only fills the form in: the code is given for the account's password, never for a name.
  return authorizePage(p, "", 200);
}

Response Auth::authorizeForm(const Request& r) {
  std::map<std::string, std::string> form;
  // GLib returns null for a body it cannot parse; the map then stays empty and the field check
  // below answers 400. The form flag makes "+" decode to a space.
  if (GHashTable* params =
          g_uri_parse_params(r.body.c_str(), -1, "&", G_URI_PARAMS_WWW_FORM, nullptr)) {
    GHashTableIter it;
    gpointer k, v;
    g_hash_table_iter_init(&it, params);
    // Keys and values belong to the hash table, so they are copied into the map before unref
    // releases them.
    while (g_hash_table_iter_next(&it, &k, &v))
      form[static_cast<const char*>(k)] = static_cast<const char*>(v);
    g_hash_table_unref(params);
  }
  auto field = [&](const char* name) {
    auto it = form.find(name);
    return it == form.end() ? std::string() : it->second;
  };
  AuthorizeParams p{field("provider"), field("redirect_to"), field("code_challenge"),
                    field("code_challenge_method"), lower(trim(field("email")))};
  if (p.method.empty()) p.method = "s256";
  // The hidden fields come back from the browser, so the checks made by authorize are repeated on
  // the submitted values.
  if (p.provider.empty() || !allowedRedirect(p.redirect) || p.challenge.empty())
    return authError(400, "validation_failed", "Invalid sign-in form");
  std::string password = field("password");
  auto rows = b_.db().query("SELECT id, password_hash FROM auth_users WHERE email = ?", {p.email});
  const char* refused = "E-mail ou senha incorretos.";
  if (rows.empty() || !rows[0][1].is_string() || password.size() > kMaxPasswordBytes)
    return authorizePage(p, refused, 400);
  std::string userId = rows[0][0].get<std::string>();
  std::string stored = rows[0][1].get<std::string>();
  return offload([this, p, password, stored, userId, refused]() -> std::function<Response()> {
    bool match = crypto::verifyPassword(password, stored);
    return [this, p, match, userId, refused]() {
      if (!match) return authorizePage(p, refused, 400);
      // A correct password yields a flow code, not a session; the app obtains its tokens by
      // presenting this code with its verifier to the pkce grant within ten minutes.
      std::string code = createFlowCode(userId, p.challenge, p.method, "oauth");
      Response res = Response::empty(303);
      res.headers.emplace_back(
          "Location",
          p.redirect + (p.redirect.find('?') == std::string::npos ? "?" : "&") + "code=" + code);
      return res;
    };
  });
}

namespace {

constexpr const char* kDeleteConfirmation = "UDAMFKK XXMDF WTAVI";

// The auth record, its sessions and the rows the profile core keeps for the user.
Json deleteOwnAccount(CallContext& ctx, const Json& params) {
  const std::string uid = ctx.requireUser();
  if (!params.is_object() || !params.contains("p_confirmation") ||
      params["p_confirmation"] != kDeleteConfirmation)
    raise("confirmation_mismatch");
  // As the hosted database's cascades from its auth user do: every row of every table that
  // names the account in an id column goes with it. Her own rows, and her places in other
  // people's (follows both ways, league and room seats), so that no count still counts her.
  for (const auto& [name, table] : ctx.registry().tables())
    for (const auto& c : table.columns) {
      // Every uuid column is compared with the user's id, and text columns are included by suffix.
      // For example, a text column "owner_id" or "created_by" qualifies, while a text column
      // "title" does not. A new table that holds the id in a text column under another ending
      // would keep its rows.
      const bool idColumn =
          c.type == ColumnType::uuid || (c.type == ColumnType::text && c.name.size() > 3 &&
                                         (c.name.compare(c.name.size() - 3, 3, "_id") == 0 ||
                                          c.name.compare(c.name.size() - 3, 3, "_by") == 0));
      if (idColumn) ctx.remove(name, Json{{c.name, uid}});
    }
  // The address is read while the account row still exists, because the mail tables are keyed by
  // address and not by user id. The account row itself goes last.
  auto email = ctx.db().query("SELECT email FROM auth_users WHERE id = ?", {uid});
  if (!email.empty() && email[0][0].is_string()) {
    for (const char* t : {"auth_otps", "auth_otp_failures", "auth_mail"})
      ctx.db().query(std::string("DELETE FROM ") + t + " WHERE email = ?", {email[0][0]});
  }
  for (const char* t : {"auth_refresh_tokens", "auth_sessions", "auth_flows"})
    ctx.db().query(std::string("DELETE FROM ") + t + " WHERE user_id = ?", {uid});
  ctx.db().query("DELETE FROM auth_users WHERE id = ?", {uid});
  return Json{{"deleted", true}};
}

}  // namespace

// Publishes the deletion under the procedure name that clients call; until this runs, the registry
// has no entry for it.
void registerAccountDeletion(Registry& registry) {
  registry.addProcedure("fn_delete_own_account", deleteOwnAccount);
}

// The public web site's two pages that the sign-in screen links to, so the links open something
// during development.
void registerSignInPages(Registry& registry) {
  // Returns a handler for a fixed title. The title is kept as a bare pointer, which holds because
  // both callers pass string literals, and these live as long as the program. It goes into the
  // page unescaped, so it must not contain markup characters.
  auto page = [](const char* title) {
    return [title](CallContext&, const ServiceRequest&) {
      ServiceResponse res;
      res.contentType = "text/html; charset=utf-8";
      res.body =
          std::string("<!doctype html><html lang=\"pt-BR\"><meta charset=\"utf-8\"><title>") +
          title +
          " · Pexaro</title><body style=\"font-family:sans-serif;background:#1A1A1A;"
          "color:#eee;padding:32px;max-width:640px;margin:auto\"><h1>" +
          title +
          "</h1><p>Página de desenvolvimento. O texto oficial fica no site do Pexaro.</p>"
          "</body></html>";
      return res;
    };
  };
  registry.addServiceRoute("/termos", page("Termos de Uso"));
  registry.addServiceRoute("/privacidade", page("Política de Privacidade"));
}

}  // namespace devbackend
