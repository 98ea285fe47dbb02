// The backend client against a real pexaro-devbackend on a free loopback port.

#include <glib.h>
#include <gtest/gtest.h>

#include "core/net/soup_http_client.h"
#include "core/net/url.h"
#include "core/net/web_socket.h"
#include "core/supabase/backend_exception.h"
#include "core/supabase/realtime_client.h"
#include "core/supabase/session_storage.h"
#include "core/supabase/supabase_client.h"
#include "devbackend_process.h"
#include "support/main_loop.h"

namespace pexaro {
namespace {

using nlohmann::json;
using test::DevBackendProcess;
using test::runTask;

// One app instance with its own HTTP client and in-memory session storage, so two of them on one
// server act as separate devices. The auth callback captures this, so a Client must stay where it
// was built. Members are destroyed in reverse order: sub goes first, before the events its
// callback fills.
struct Client {
  std::shared_ptr<MemorySessionStorage> storage = std::make_shared<MemorySessionStorage>();
  std::shared_ptr<SoupHttpClient> http = std::make_shared<SoupHttpClient>();
  std::unique_ptr<SupabaseClient> client;
  std::vector<AuthChangeEvent> events;
  AuthSubscription sub;

  explicit Client(const DevBackendProcess& server) {
    client = std::make_unique<SupabaseClient>(
        SupabaseOptions{server.url(), DevBackendProcess::kKey, http, storage, nullptr});
    // Listening starts before start() runs, so the event raised by the start itself is recorded
    // too; the first test expects exactly that one event.
    sub =
        client->auth().onAuthStateChange([this](const AuthState& s) { events.push_back(s.event); });
    runTask(client->start());
  }
  SupabaseClient* operator->() { return client.get(); }
};

// Takes the last mail in the box, which matters once an account has been sent two. An empty box
// gives JSON null, which the caller can assert on before reading fields.
json lastMail(const DevBackendProcess& server, const std::string& email) {
  json box = json::parse(server.get("/_dev/mailbox?email=" + percentEncode(email)));
  return box.empty() ? json() : box.back();
}

// Moves the server's time only. The tests pass 3601 * 1000 = 3,601,000 ms, one second more than an
// hour, while the client's own clock stands still.
void advanceServerClock(const DevBackendProcess& server, std::int64_t ms) {
  server.post("/_dev/clock", json{{"advance_ms", ms}}.dump());
}

TEST(BackendIntegration, SignUpSignInTransparentRefreshAndSignOut) {
  DevBackendProcess server;
  Client c(server);
  EXPECT_EQ(c.events, std::vector{AuthChangeEvent::initialSession});

  // FAIL() returns from the test, so the catch block runs only when the call throws. An exception
  // of another type is not caught here and fails the test as well.
  try {
    runTask(c->auth().signUp("nova@pexaro.dev", "123"));
    FAIL() << "weak password accepted";
  } catch (const AuthException& e) {
    EXPECT_EQ(e.code(), "weak_password");
  }
  // The address is sent with spaces around it and must come back trimmed. The repeated sign-up
  // below uses the bare address and is refused, so both forms name one account.
  auto signedUp =
      runTask(c->auth().signUp(" nova@pexaro.dev ", "segredo1", json{{"name", "Nova"}}));
  ASSERT_TRUE(signedUp.session);
  EXPECT_EQ(signedUp.user->email, "nova@pexaro.dev");
  EXPECT_EQ(signedUp.user->userMetadata["name"], "Nova");
  try {
    runTask(c->auth().signUp("nova@pexaro.dev", "segredo1"));
    FAIL();
  } catch (const AuthException& e) {
    EXPECT_EQ(e.code(), "user_already_exists");
  }
  runTask(c->auth().signOut());
  try {
    runTask(c->auth().signInWithPassword("nova@pexaro.dev", "errada"));
    FAIL();
  } catch (const AuthException& e) {
    EXPECT_EQ(e.code(), "invalid_credentials");
  }
  // Upper case in the address must still find the account made in lower case.
  runTask(c->auth().signInWithPassword("NOVA@pexaro.dev", "segredo1"));
  std::string firstToken = c->auth().currentSession()->accessToken;

  // The server's clock moves past the token's life while the client still trusts it.
  advanceServerClock(server, 3601 * 1000);
  // The caller sees only the inserted row. The changed access token and the tokenRefreshed event
  // below show that the session was renewed inside this one call.
  auto inserted =
      runTask(c->from("dev_notes").insert(json{{"title", "depois"}}).select().single().execute());
  EXPECT_EQ(inserted.data["title"], "depois");
  // The insert sent just a title, so the owner's id in the row comes from the session.
  EXPECT_EQ(inserted.data["user_id"], c->auth().currentUser()->id);
  EXPECT_NE(c->auth().currentSession()->accessToken, firstToken);
  EXPECT_EQ(c.events.back(), AuthChangeEvent::tokenRefreshed);

  runTask(c->auth().signOut());
  EXPECT_FALSE(c->auth().currentSession());
  // Signing out has to clear the stored copy as well as the session in memory, or the next start
  // could bring it back.
  EXPECT_FALSE(c.storage->read(c->auth().storageKey()));
  // Reading without a session is not an error here: the row inserted above is simply left out of
  // the result.
  EXPECT_EQ(runTask(c->from("dev_notes").select().execute()).data.size(), 0u);
}

TEST(BackendIntegration, PkceCodeExchangeThroughTheAuthorizeRedirect) {
  DevBackendProcess server;
  Client c(server);
  std::string url = c->auth().getOAuthSignInUrl("google", "http://localhost:8976/callback",
                                                {{"login_hint", "aluna@pexaro.dev"}});
  HttpRequest req;
  req.url = url;
  // Redirects stay off in this test so that status and Location can be checked; nothing here
  // listens on port 8976 to answer the callback.
  req.followRedirects = false;
  HttpResponse page = runTask(c.http->send(req));
  // The stand-in sign-in page names no account and gives no code for the hint alone.
  ASSERT_EQ(page.status, 200) << page.body;
  EXPECT_EQ(page.body.find("code="), std::string::npos);
  EXPECT_EQ(page.body.find("aluno@pexaro.dev"), std::string::npos);
  EXPECT_NE(page.body.find("type=\"password\""), std::string::npos);
  // Its form posts the account's password; a wrong one gets the form again.
  auto field = [&](const std::string& name) {
    // Relies on value following name directly in the page's markup. For name="provider"
    // value="google" it returns google, and a field that is not found gives an empty string.
    auto at = page.body.find("name=\"" + name + "\" value=\"");
    if (at == std::string::npos) return std::string();
    // The 7 is the length of value=" including its opening quote, so the text runs from there to
    // the next quote.
    at = page.body.find("value=\"", at) + 7;
    return page.body.substr(at, page.body.find('"', at) - at);
  };
  auto submit = [&](const std::string& password) {
    HttpRequest post;
    post.method = "POST";
    post.url = server.url() + "/auth/v1/authorize";
    post.followRedirects = false;
    post.headers.set("Content-Type", "application/x-www-form-urlencoded");
    // These fields go back as the page gave them. The code challenge ties the issued code to the
    // verifier this client holds, so the exchange further down depends on it.
    for (const char* name : {"provider", "redirect_to", "code_challenge", "code_challenge_method"})
      post.body += std::string(name) + "=" + percentEncode(field(name)) + "&";
    post.body += "email=aluna%40pexaro.dev&password=" + percentEncode(password);
    return runTask(c.http->send(post));
  };
  HttpResponse wrong = submit("senha-errada");
  EXPECT_EQ(wrong.status, 400);
  // A refused password must not lead to the callback, since that is where a code would be handed
  // over.
  EXPECT_FALSE(wrong.headers.get("Location"));
  HttpResponse res = submit("pexaro123");
  ASSERT_EQ(res.status, 303) << res.body;
  std::string location = res.headers.get("Location").value_or("");
  // rfind with position 0 can match only at the start, so this is a prefix test.
  ASSERT_EQ(location.rfind("http://localhost:8976/callback?code=", 0), 0u) << location;
  runTask(c->auth().getSessionFromUrl(location));
  EXPECT_EQ(c->auth().currentUser()->email, "aluna@pexaro.dev");
  EXPECT_EQ(c.events.back(), AuthChangeEvent::signedIn);
  // A code is good once.
  std::string code = location.substr(location.find("code=") + 5);
  // The returned URL is dropped; the call is there to begin another PKCE flow before the used code
  // is presented again.
  c->auth().getOAuthSignInUrl("google", "http://localhost:8976/callback");
  EXPECT_THROW(runTask(c->auth().exchangeCodeForSession(code)), AuthException);
}

TEST(BackendIntegration, PasswordRecoveryByCodeAndByLink) {
  DevBackendProcess server;
  Client c(server);
  runTask(c->auth().resetPasswordForEmail("aluno@pexaro.dev"));
  json mail = lastMail(server, "aluno@pexaro.dev");
  ASSERT_FALSE(mail.is_null());
  // The mailed one-time code opens a session by itself, without the old password, and is reported
  // as passwordRecovery rather than signedIn.
  runTask(c->auth().verifyOtp(OtpType::recovery, "aluno@pexaro.dev", mail["otp"]));
  EXPECT_EQ(c.events.back(), AuthChangeEvent::passwordRecovery);
  try {
    // Of the three fields, the second is the new password and the third the user metadata. Sending
    // the password the account already has is refused.
    runTask(c->auth().updateUser(UserAttributes{std::nullopt, "pexaro123", std::nullopt}));
    FAIL();
  } catch (const AuthException& e) {
    EXPECT_EQ(e.code(), "same_password");
  }
  runTask(c->auth().updateUser(UserAttributes{std::nullopt, "nova-senha", json{{"level", 3}}}));
  EXPECT_EQ(c.events.back(), AuthChangeEvent::userUpdated);
  EXPECT_EQ(c->auth().currentUser()->userMetadata["level"], 3);
  runTask(c->auth().signOut());
  // The old password must stop working once the new one is set.
  EXPECT_THROW(runTask(c->auth().signInWithPassword("aluno@pexaro.dev", "pexaro123")),
               AuthException);
  runTask(c->auth().signInWithPassword("aluno@pexaro.dev", "nova-senha"));
  runTask(c->auth().signOut());

  // The mailed link with a loopback redirect comes back with a PKCE code.
  runTask(c->auth().resetPasswordForEmail("aluno@pexaro.dev", "http://127.0.0.1:8977/callback"));
  // Read again, because the second request sent a new mail and its link and code replace those
  // used above.
  mail = lastMail(server, "aluno@pexaro.dev");
  HttpRequest req;
  req.url = mail["link"];
  req.followRedirects = false;
  HttpResponse res = runTask(c.http->send(req));
  ASSERT_EQ(res.status, 303) << res.body;
  // value() throws when there is no Location, which fails the test at this point. The URL carries
  // a code that is exchanged for a session.
  runTask(c->auth().getSessionFromUrl(res.headers.get("Location").value()));
  EXPECT_EQ(c.events.back(), AuthChangeEvent::passwordRecovery);
  // Used codes are gone.
  EXPECT_THROW(runTask(c->auth().verifyOtp(OtpType::recovery, "aluno@pexaro.dev", mail["otp"])),
               AuthException);
}

TEST(BackendIntegration, TableReadsAndWritesWithFilters) {
  DevBackendProcess server;
  Client c(server);
  runTask(c->auth().signInWithPassword("aluna@pexaro.dev", "pexaro123"));
  // The scores 7, 3, 9 and 1 and the missing tag in the last row decide the counts expected below.
  // The checks that order by id count on ids rising in this order.
  json rows = json::array({{{"title", "Óptica"}, {"tag", "física"}, {"score", 7}},
                           {{"title", "Cinemática"}, {"tag", "física"}, {"score", 3}},
                           {{"title", "Ácidos, bases"}, {"tag", "química"}, {"score", 9}},
                           {{"title", "Sem tag"}, {"score", 1}, {"extra", {{"k", 1}}}}});
  auto ins = runTask(c->from("dev_notes").insert(rows).select("id,title").execute());
  ASSERT_EQ(ins.data.size(), 4u);

  // The false asks for descending order, so score 7 comes before 3.
  auto fis = runTask(c->from("dev_notes")
                         .select("title,score")
                         .eq("tag", "física")
                         .order("score", false)
                         .execute());
  EXPECT_EQ(fis.data,
            json::parse(R"([{"title":"Óptica","score":7},{"title":"Cinemática","score":3}])"));

  // Both ends of the range are included and counted from 0: rows 1 and 2 of the four come back,
  // while count still reports all 4.
  auto page =
      runTask(c->from("dev_notes").select("title").order("id").range(1, 2).count().execute());
  EXPECT_EQ(page.count, 4);
  EXPECT_EQ(page.data.size(), 2u);
  EXPECT_EQ(page.data[0]["title"], "Cinemática");

  // The title holds a comma. Unquoted in the list, it would split into two items and match no row.
  auto listed =
      runTask(c->from("dev_notes").select("title").in("title", {"Ácidos, bases", "x"}).execute());
  EXPECT_EQ(listed.data.size(), 1u);
  // Score 9 meets the first condition and the row without a tag meets the second, which makes two
  // rows.
  auto orred = runTask(c->from("dev_notes")
                           .select("title")
                           .orFilter("score.gte.9,tag.is.null")
                           .order("id")
                           .execute());
  EXPECT_EQ(orred.data.size(), 2u);
  EXPECT_EQ(runTask(c->from("dev_notes").select().ilike("title", "%BASES%").execute()).data.size(),
            1u);

  auto one = runTask(c->from("dev_notes").select().eq("title", "Sem tag").single().execute());
  EXPECT_EQ(one.data["extra"]["k"], 1);
  // No match gives null with maybeSingle, whereas single below treats a wrong number of rows as an
  // error.
  EXPECT_TRUE(runTask(c->from("dev_notes").select().eq("title", "nada").maybeSingle().execute())
                  .data.is_null());
  try {
    // Two rows carry this tag, so asking for exactly one has to fail.
    runTask(c->from("dev_notes").select().eq("tag", "física").single().execute());
    FAIL();
  } catch (const PostgrestException& e) {
    EXPECT_EQ(e.code(), "PGRST116");
    EXPECT_EQ(e.status(), 406);
  }

  auto upd = runTask(c->from("dev_notes")
                         .update(json{{"done", true}})
                         .eq("tag", "física")
                         .select("done")
                         .execute());
  EXPECT_EQ(upd.data, json::parse(R"([{"done":true},{"done":true}])"));
  // Removes the rows with scores 3 and 1, which leaves 7 and 9. The head request then reads the
  // count of 2 without fetching rows.
  runTask(c->from("dev_notes").remove().lt("score", 5).execute());
  EXPECT_EQ(runTask(c->from("dev_notes").select("id").head().execute()).count, 2);

  // The server starts with a welcome row. The board still holding one row afterwards shows that
  // the conflict on key updated it instead of adding another.
  auto up = runTask(c->from("dev_board")
                        .upsert(json{{"key", "welcome"}, {"value", "oi"}}, "key")
                        .select()
                        .execute());
  EXPECT_EQ(up.data[0]["value"], "oi");
  EXPECT_EQ(runTask(c->from("dev_board").select().execute()).data.size(), 1u);
  try {
    runTask(c->from("dev_notes").select().eq("no_column", 1).execute());
    FAIL();
  } catch (const PostgrestException& e) {
    EXPECT_EQ(e.code(), "42703");
  }
}

TEST(BackendIntegration, ProcedureRaiseArrivesWithCodeAndMessage) {
  DevBackendProcess server;
  Client c(server);
  // Parameters travel in the body, so the slash and question mark arrive unchanged. Nobody has
  // signed in, hence the null user.
  json echo = runTask(c->rpc("dev_echo", json{{"p_room_id", "a/b?c"}}));
  EXPECT_EQ(echo["params"]["p_room_id"], "a/b?c");
  EXPECT_TRUE(echo["user_id"].is_null());
  try {
    runTask(c->rpc("dev_raise", json{{"p_code", "room_full"}}));
    FAIL();
  } catch (const PostgrestException& e) {
    EXPECT_EQ(e.code(), "P0001");
    EXPECT_EQ(e.message(), "room_full");
    EXPECT_EQ(e.status(), 400);
  }
  try {
    // The client is still anonymous, and this procedure needs an account.
    runTask(c->rpc("dev_add_note", json{{"p_title", "x"}}));
    FAIL();
  } catch (const PostgrestException& e) {
    EXPECT_EQ(e.code(), "42501");
  }
}

TEST(BackendIntegration, RevokedRefreshTokenSignsOutCleanly) {
  DevBackendProcess server;
  Client a(server), b(server);
  runTask(a->auth().signInWithPassword("aluna@pexaro.dev", "pexaro123"));
  runTask(b->auth().signInWithPassword("aluna@pexaro.dev", "pexaro123"));
  // The global scope ends every session of the account, including the one a holds, without a
  // taking part.
  runTask(b->auth().signOut(SignOutScope::global));
  // Expires a's access token, so its next read has to use the refresh token that was just revoked.
  advanceServerClock(server, 3601 * 1000);
  try {
    runTask(a->from("dev_notes").select().execute());
    FAIL() << "a revoked session kept working";
  } catch (const AuthException& e) {
    EXPECT_EQ(e.code(), "refresh_token_already_used");
  }
  // A refused refresh must end the session fully: gone from memory and storage, and announced as
  // signedOut.
  EXPECT_FALSE(a->auth().currentSession());
  EXPECT_FALSE(a.storage->read(a->auth().storageKey()));
  EXPECT_EQ(a.events.back(), AuthChangeEvent::signedOut);
  // Signed out, the client goes on anonymously.
  EXPECT_EQ(runTask(a->from("dev_board").select().execute()).data.size(), 1u);
}

TEST(BackendIntegration, RealtimeReceivesOtherClientsChangesAndRejoinsAfterDrop) {
  DevBackendProcess server;
  Client watcher(server), writer(server);
  runTask(writer->auth().signInWithPassword("aluno@pexaro.dev", "pexaro123"));
  runTask(watcher->auth().signInWithPassword("aluna@pexaro.dev", "pexaro123"));

  std::vector<PostgresChangePayload> got;
  std::vector<RealtimeSubscribeStatus> statuses;
  auto ch = watcher->channel("board:k1");
  // One channel carries two listeners. The first takes only rows whose key is k1; the second has
  // no filter, so only the server's access rules keep other users' notes out.
  ch->onPostgresChanges(PostgresChangeEvent::all, "public", "dev_board", "key=eq.k1",
                        [&](const PostgresChangePayload& p) { got.push_back(p); })
      .onPostgresChanges(PostgresChangeEvent::insert, "public", "dev_notes", std::nullopt,
                         [&](const PostgresChangePayload& p) { got.push_back(p); })
      .subscribe([&](RealtimeSubscribeStatus s, const std::optional<std::string>&) {
        statuses.push_back(s);
      });
  // Writing starts only after the subscription is confirmed, since a change made earlier could be
  // missed.
  ASSERT_TRUE(test::runUntil([&] { return !statuses.empty(); }));
  ASSERT_EQ(statuses.back(), RealtimeSubscribeStatus::subscribed);

  runTask(writer->from("dev_board").insert(json{{"key", "k1"}, {"value", "a"}}).execute());
  // Does not match the filter, so the second payload received must be the update of k1.
  runTask(writer->from("dev_board").insert(json{{"key", "k2"}, {"value", "other"}}).execute());
  runTask(writer->from("dev_board").update(json{{"value", "b"}}).eq("key", "k1").execute());
  // Another user's private row is not delivered.
  runTask(writer->from("dev_notes").insert(json{{"title", "privada"}}).execute());
  ASSERT_TRUE(test::runUntil([&] { return got.size() >= 2; }));
  EXPECT_EQ(got[0].eventType, "INSERT");
  EXPECT_EQ(got[0].newRecord["value"], "a");
  EXPECT_EQ(got[1].eventType, "UPDATE");
  EXPECT_EQ(got[1].newRecord["value"], "b");
  EXPECT_EQ(got[1].oldRecord["value"], "a");

  // Only the watcher opened a channel, so one socket is dropped.
  EXPECT_EQ(json::parse(server.post("/_dev/realtime/drop", "{}"))["dropped"], 1);
  // Subscribed, channelError, subscribed: asking for three entries keeps the first subscribed from
  // passing for the rejoin.
  ASSERT_TRUE(test::runUntil([&] {
    return statuses.size() >= 3 && statuses.back() == RealtimeSubscribeStatus::subscribed;
  }));
  EXPECT_EQ(statuses[1], RealtimeSubscribeStatus::channelError);
  // No new subscribe call was made; the listeners registered before the drop must still receive
  // this.
  runTask(writer->from("dev_board").update(json{{"value", "c"}}).eq("key", "k1").execute());
  ASSERT_TRUE(test::runUntil([&] { return got.size() >= 3; }));
  EXPECT_EQ(got[2].newRecord["value"], "c");
  // The three are the insert of a and the updates to b and c. The k2 row or the private note would
  // have raised the count.
  EXPECT_EQ(got.size(), 3u);
  runTask(watcher->removeChannel(ch));
  EXPECT_EQ(statuses.back(), RealtimeSubscribeStatus::closed);
}

}  // namespace
}  // namespace pexaro

namespace pexaro {
namespace {

TEST(BackendIntegration, DataApiAndDownloadHostAnswer) {
  test::DevBackendProcess server;
  SoupHttpClient http;
  HttpRequest req;
  req.url = server.url() + "/data/status";
  HttpResponse res = test::runTask(http.send(req));
  ASSERT_EQ(res.status, 200);
  json status = json::parse(res.body);
  EXPECT_EQ(status["v"], 1);
  EXPECT_TRUE(status["now"].is_string());
  EXPECT_TRUE(status["full"].is_null());

  req.url = server.url() + "/downloads/manifest.json";
  json entry = json::parse(test::runTask(http.send(req)).body)["platforms"]["linux"];
  req.url = entry["url"];
  HttpResponse script = test::runTask(http.send(req));
  ASSERT_EQ(script.status, 200);
  // Size and checksum are compared with the bytes really served, so the manifest cannot drift from
  // the download.
  EXPECT_EQ(entry["size"], script.body.size());
  // The explicit length makes the checksum cover the whole body, even past a zero byte. GLib
  // returns a newly allocated hex string, which g_free releases.
  gchar* digest = g_compute_checksum_for_string(G_CHECKSUM_SHA256, script.body.c_str(),
                                                static_cast<gssize>(script.body.size()));
  EXPECT_EQ(entry["sha256"], digest);
  g_free(digest);

  req.url = server.url() + "/data/unknown";
  EXPECT_EQ(test::runTask(http.send(req)).status, 404);
}

}  // namespace
}  // namespace pexaro
