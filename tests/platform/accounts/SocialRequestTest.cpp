/*
 * Sends signed multipart posts to loopback servers and checks what arrives and what is reported
 * back. The fixture installs an in-memory secure store holding the account's token and secret;
 * post() builds a request for that account, pumps the main queue until the answer comes, and
 * returns it. The tests then look at two sides: the Response, and the requests recorded by the
 * service and by a second server that must receive nothing. Signatures are worked out again with
 * OAuthHeader. A separate test without the fixture covers the address and origin rules.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/accounts/SocialRequest.h"
#include "platform/securestore/InMemorySecureStore.h"
#include "tests/foundation/LoopbackHttpServer.h"
#include "tests/platform/accounts/OAuthCheck.h"
#include "tests/support/MainQueuePump.h"

using namespace testing_support;

namespace {

const platform::DeviceAccount kAccount{QStringLiteral("twitter"), QStringLiteral("ann")};

// Two loopback servers on different ports: the service, and another origin it may point at.
class SocialRequestTest : public ::testing::Test {
protected:
    // The shared store must be filled before a request is performed, since post() names the
    // account but does not hand over its secret.
    SocialRequestTest() : secure(std::make_shared<platform::InMemorySecureStore>()) {
        platform::SecureStore::setShared(secure);
        secure->write(kAccount.credentialKey(), platform::AccountSecret{"tok", "tok-secret"}.serialized(), {});
    }
    // Clears the process-wide store so that the next test does not find this account.
    ~SocialRequestTest() override { platform::SecureStore::setShared(nullptr); }

    platform::SocialRequest::Response post(const QString& path, int timeoutMs = 5000) {
        platform::SocialRequest request(QUrl(service.baseUrl() + path), {{QStringLiteral("status"), QStringLiteral("hi")}});
        request.addMultipartData({"jpeg", QStringLiteral("media[]"), QStringLiteral("image/jpeg"), QStringLiteral("image.jpg")});
        request.setAccount(kAccount);
        request.setOAuth1Consumer(QStringLiteral("ck"), QStringLiteral("cs"));
        request.setTimeout(timeoutMs);
        // Shared ownership keeps the result slot alive if the answer comes after the pump has
        // given up.
        auto answer = std::make_shared<std::optional<platform::SocialRequest::Response>>();
        request.perform([answer](const platform::SocialRequest::Response& response) { *answer = response; });
        // 15 seconds outlasts the default request timeout of 5, so a request that times out still
        // reports here.
        EXPECT_TRUE(pumpUntil([answer] { return answer->has_value(); }, 15000));
        // -1 marks a missing callback and cannot be taken for status 0, which a request without a
        // reply reports.
        return answer->value_or(platform::SocialRequest::Response{{}, -1, QStringLiteral("no answer")});
    }
    bool signedFor(const HttpRequest& request, const LoopbackHttpServer& server) const {
        const OAuthHeader oauth = OAuthHeader::parse(request.headers.value("authorization"));
        // The signature covers the full address, so it is rebuilt from the server's base and the
        // target that arrived.
        const QUrl address(server.baseUrl() + QString::fromLatin1(request.target));
        return oauth.fields.value("oauth_token") == QLatin1String("tok") &&
               oauth.fields.value("oauth_signature").toLatin1() ==
                   oauth.expectedSignature("POST", address, QStringLiteral("cs"), QStringLiteral("tok-secret"));
    }

    std::shared_ptr<platform::InMemorySecureStore> secure;
    LoopbackHttpServer service;
    LoopbackHttpServer elsewhere;
};

TEST_F(SocialRequestTest, OnlyA2xxReplyIsASuccess) {
    const struct {
        int status;
        bool ok;
    } cases[] = {{200, true}, {201, true}, {204, true}, {400, false}, {401, false}, {403, false},
                 {404, false}, {500, false}, {503, false}};
    for (const auto& entry : cases) {
        service.setResponder([&](const HttpRequest&) { return HttpResponse{entry.status, "answer"}; });
        const platform::SocialRequest::Response response = post(QStringLiteral("/post"));
        EXPECT_EQ(!response.failed(), entry.ok) << entry.status;
        EXPECT_EQ(response.status, entry.status);
        if (!entry.ok) {
            EXPECT_TRUE(response.error.contains(QString::number(entry.status))) << entry.status;
        }
    }
    ASSERT_FALSE(service.requests().empty());
    EXPECT_TRUE(signedFor(service.requests().back(), service));
}

TEST_F(SocialRequestTest, NoAnswerAndNoServerAreFailures) {
    service.setResponder([](const HttpRequest&) { return HttpResponse{200, "", true}; });
    // The client's own limit of 300 ms ends the wait; with no reply there is no HTTP status, hence
    // 0.
    const platform::SocialRequest::Response late = post(QStringLiteral("/slow"), 300);
    EXPECT_TRUE(late.failed());
    EXPECT_EQ(late.status, 0);

    quint16 closedPort = 0;
    {
        // Destroying the server frees its port, which leaves an address where nothing listens.
        LoopbackHttpServer gone;
        closedPort = gone.port();
    }
    platform::SocialRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1/x").arg(closedPort)), {});
    request.setAccount(kAccount);
    bool failed = false, answered = false;
    request.perform([&](const platform::SocialRequest::Response& response) {
        answered = true;
        failed = response.failed();
    });
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
    EXPECT_TRUE(failed);
}

TEST_F(SocialRequestTest, ARedirectToAnotherOriginIsNotFollowedWhateverItsKind) {
    // 301 and 302 let a client turn a POST into a GET, while 307 and 308 keep the method; the
    // refusal must hold for both kinds.
    for (const int status : {301, 302, 307, 308}) {
        const QByteArray target = (elsewhere.baseUrl() + QStringLiteral("/steal")).toLatin1();
        service.setResponder([&](const HttpRequest&) { return HttpResponse{status, "", false, {{"Location", target}}}; });
        const platform::SocialRequest::Response response = post(QStringLiteral("/post"));
        EXPECT_TRUE(response.failed()) << status;
        EXPECT_TRUE(elsewhere.requests().empty()) << status;
    }
    // The same host on plain http at another port is another origin too.
    service.setResponder([&](const HttpRequest&) {
        return HttpResponse{307, "", false, {{"Location", ("http://localhost:" + QByteArray::number(elsewhere.port()) + "/x")}}};
    });
    EXPECT_TRUE(post(QStringLiteral("/post")).failed());
    EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(SocialRequestTest, ARedirectWithinTheOriginIsFollowedAndSignedForItsNewAddress) {
    service.setResponder([](const HttpRequest& request) {
        // 308 keeps method and body, so the second request must be a POST too. The Location is
        // relative and must be resolved against the first address.
        if (request.path() == "/old") return HttpResponse{308, "", false, {{"Location", "/new"}}};
        return HttpResponse{200, "posted"};
    });
    const platform::SocialRequest::Response response = post(QStringLiteral("/old"));
    EXPECT_FALSE(response.failed()) << response.error.toStdString();
    ASSERT_EQ(service.requests().size(), 2u);
    EXPECT_EQ(service.requests()[1].path(), "/new");
    EXPECT_EQ(service.requests()[1].method, "POST");
    // A signature copied from the first request would fail here, because it covers /old and not
    // /new.
    EXPECT_TRUE(signedFor(service.requests()[1], service));

    // Every request, /again included, is redirected to /again, so the request can end only by
    // giving up.
    service.setResponder([](const HttpRequest&) { return HttpResponse{307, "", false, {{"Location", "/again"}}}; });
    EXPECT_TRUE(post(QStringLiteral("/loop")).failed());
}

TEST_F(SocialRequestTest, NothingIsSentWithoutTheAccountsSecretOrTheApplicationsKey) {
    secure->remove(kAccount.credentialKey(), {});
    EXPECT_TRUE(post(QStringLiteral("/post")).failed());
    EXPECT_TRUE(service.requests().empty());

    // The secret is put back so that the missing application key is the sole reason left for
    // refusing.
    secure->write(kAccount.credentialKey(), platform::AccountSecret{"tok", "tok-secret"}.serialized(), {});
    platform::SocialRequest keyless(QUrl(service.baseUrl() + QStringLiteral("/post")), {});
    keyless.setAccount(kAccount);
    keyless.setOAuth1Consumer(QString(), QString());
    bool failed = false, answered = false;
    keyless.perform([&](const platform::SocialRequest::Response& response) {
        answered = true;
        failed = response.failed();
    });
    ASSERT_TRUE(pumpUntil([&] { return answered; }));
    EXPECT_TRUE(failed);
    EXPECT_TRUE(service.requests().empty());
}

TEST(SocialRequestAddress, OnlyHttpsLeavesTheMachineAndOriginsCompareSchemeHostAndPort) {
    // Plain http is accepted for the loopback names but not for an outside host; ftp is refused
    // even on loopback, and so is https without a host.
    const struct {
        const char* url;
        bool allowed;
    } cases[] = {{"https://api.example.com/x", true}, {"http://api.example.com/x", false},
                 {"http://127.0.0.1:8080/x", true},   {"http://localhost/x", true},
                 {"ftp://127.0.0.1/x", false},        {"https:///nohost", false}};
    for (const auto& entry : cases) {
        EXPECT_EQ(platform::SocialRequest::isAllowedUrl(QUrl(QString::fromLatin1(entry.url))), entry.allowed)
            << entry.url;
    }
    const QUrl api(QStringLiteral("https://api.example.com/1/a"));
    // Equal, because host names ignore case and 443 is the default port of https.
    EXPECT_TRUE(platform::SocialRequest::isSameOrigin(api, QUrl(QStringLiteral("https://API.example.com:443/b"))));
    EXPECT_FALSE(platform::SocialRequest::isSameOrigin(api, QUrl(QStringLiteral("http://api.example.com/b"))));
    EXPECT_FALSE(platform::SocialRequest::isSameOrigin(api, QUrl(QStringLiteral("https://api.example.com:8443/b"))));
    EXPECT_FALSE(platform::SocialRequest::isSameOrigin(api, QUrl(QStringLiteral("https://upload.example.com/b"))));
}

}  // namespace
