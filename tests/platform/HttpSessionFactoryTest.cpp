#include "platform/HtmlResourceLoader.h"
#include "platform/HttpSessionFactory.h"
#include "platform/NetworkFailure.h"
#include "tests/support/ForwardProxy.h"
#include "tests/support/LocalMarket.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestCertificates.h"

#include <Poco/Exception.h>
#include <Poco/Net/HTTPRequest.h>
#include <Poco/Net/HTTPResponse.h>
#include <Poco/Net/HTTPSClientSession.h>
#include <Poco/Net/NetException.h>
#include <Poco/Net/ServerSocket.h>
#include <Poco/URI.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

using Proxy = HttpSessionFactory::Proxy;

Proxy ProxyWith(const std::map<std::string, std::string>& environment, const std::string& url)
{
    return HttpSessionFactory::ProxyFor(Poco::URI(url), [&environment](const char* name) -> const char* {
        const auto found = environment.find(name);
        return found == environment.end() ? nullptr : found->second.c_str();
    });
}

// GET on a fresh session from the factory; the body, or the failure's reason.
std::string Get(const std::string& url, int timeoutMs = 5000)
{
    try {
        const Poco::URI uri(url);
        const auto session = HttpSessionFactory::Open(uri);
        session->setTimeout(Poco::Timespan(timeoutMs * 1000LL));
        Poco::Net::HTTPRequest request(Poco::Net::HTTPRequest::HTTP_GET, uri.getPathAndQuery(),
                                       Poco::Net::HTTPMessage::HTTP_1_1);
        session->sendRequest(request);
        Poco::Net::HTTPResponse response;
        std::istream& in = session->receiveResponse(response);
        std::string body(std::istreambuf_iterator<char>(in), {});
        return response.getStatus() == Poco::Net::HTTPResponse::HTTP_OK ? body : "status " + response.getReason();
    } catch (const std::exception& failure) {
        return "failed: " + NetworkFailure::Reason(failure);
    }
}

}

TEST(ProxyRules, NoProxyListsAndTheEnvironmentChooseTheProxy)
{
    using F = HttpSessionFactory;
    EXPECT_TRUE(F::Bypasses("*", "anything.example", 80));
    EXPECT_TRUE(F::Bypasses("other.test, example.com", "example.com", 80));
    EXPECT_TRUE(F::Bypasses("example.com", "shop.Example.COM.", 443)) << "subdomains, any case, a final dot";
    EXPECT_TRUE(F::Bypasses(".example.com", "example.com", 80)) << "a leading dot still covers the domain itself";
    EXPECT_FALSE(F::Bypasses("example.com", "badexample.com", 80));
    EXPECT_FALSE(F::Bypasses("example.com", "example.com.evil", 80));
    EXPECT_TRUE(F::Bypasses("example.com:8080", "example.com", 8080));
    EXPECT_FALSE(F::Bypasses("example.com:8080", "example.com", 80));
    EXPECT_TRUE(F::Bypasses("10.0.0.1", "10.0.0.1", 80));
    EXPECT_FALSE(F::Bypasses("0.0.1", "10.0.0.1", 80)) << "addresses have no subdomains";
    EXPECT_TRUE(F::Bypasses("[::1]:8600", "::1", 8600));
    EXPECT_FALSE(F::Bypasses("example.com", "127.0.0.1", 80)) << "loopback is not exempt unless listed";
    EXPECT_FALSE(F::Bypasses("", "localhost", 80));

    const std::string page = "http://shop.example/a", secure = "https://shop.example/a";
    EXPECT_EQ(ProxyWith({}, page).host, "");
    EXPECT_EQ(ProxyWith({{"http_proxy", "http://p.test:3128"}}, secure).host, "") << "https has a variable of its own";
    EXPECT_EQ(ProxyWith({{"HTTPS_PROXY", "p.test:3128"}}, secure).host, "p.test");
    EXPECT_EQ(ProxyWith({{"http_proxy", "lower.test"}, {"HTTP_PROXY", "upper.test"}}, page).host, "lower.test");
    EXPECT_EQ(ProxyWith({{"http_proxy", ""}, {"HTTP_PROXY", "upper.test"}}, page).host, "")
        << "a lower-case name set to nothing turns the proxy off";
    EXPECT_EQ(ProxyWith({{"http_proxy", "p.test"}, {"NO_PROXY", "example"}}, page).host, "");
    EXPECT_EQ(ProxyWith({{"http_proxy", "p.test"}, {"no_proxy", "other.test"}, {"NO_PROXY", "*"}}, page).host,
              "p.test");

    const Proxy full = ProxyWith({{"http_proxy", "http://us%20er:p%40ss:x@p.test:8080/"}}, page);
    EXPECT_EQ(full.host, "p.test");
    EXPECT_EQ(full.port, 8080);
    EXPECT_EQ(full.username, "us er");
    EXPECT_EQ(full.password, "p@ss:x");
    EXPECT_EQ(ProxyWith({{"http_proxy", "p.test"}}, page).port, 1080) << "curl's port when none is written";
    EXPECT_THROW(ProxyWith({{"http_proxy", "socks5://p.test:1080"}}, page), Poco::InvalidArgumentException);

    for (const char* refused : {"ftp://shop.example/a", "file:///etc/passwd", "javascript:alert(1)", "/relative"})
        EXPECT_THROW(HttpSessionFactory::Open(Poco::URI(refused)), Poco::InvalidArgumentException) << refused;
    EXPECT_NE(dynamic_cast<Poco::Net::HTTPSClientSession*>(HttpSessionFactory::Open("HTTPS://shop.example/").get()),
              nullptr);
    EXPECT_EQ(dynamic_cast<Poco::Net::HTTPSClientSession*>(HttpSessionFactory::Open("http://shop.example/").get()),
              nullptr);
}

TEST(NetworkFailure, ReasonsNameTheFault)
{
    Poco::Net::ServerSocket closed(Poco::Net::SocketAddress("127.0.0.1", 0));
    const std::string closedUrl = "http://127.0.0.1:" + std::to_string(closed.address().port()) + "/";
    closed.close();
    EXPECT_EQ(Get(closedUrl), "failed: connection refused");

    // Connected by the kernel's backlog, never answered.
    Poco::Net::ServerSocket silent(Poco::Net::SocketAddress("127.0.0.1", 0));
    EXPECT_EQ(Get("http://127.0.0.1:" + std::to_string(silent.address().port()) + "/", 200), "failed: time-out");

    EXPECT_EQ(NetworkFailure::Reason(Poco::Net::HostNotFoundException("shop.invalid")), "host not found");
    EXPECT_EQ(NetworkFailure::Reason(Poco::Net::HTTPException("odd answer")), "HTTP Exception: odd answer");
    EXPECT_EQ(NetworkFailure::Reason(std::runtime_error("plain")), "plain");
}

// Markets serving https with a certificate the client trusts, one for
// another host name and one nobody signed.
class HttpsSessions : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        for (auto kind : {TestCertificates::Trusted, TestCertificates::WrongName, TestCertificates::Unknown})
            s_markets[kind] = TestCertificates::instance().startMarket(kind);
    }
    static void TearDownTestSuite() { s_markets.clear(); }

    static std::string Style(TestCertificates::Kind kind) { return s_markets[kind]->httpsUrl() + "/style/item.css"; }

    static std::map<TestCertificates::Kind, std::unique_ptr<market::MarketServer>> s_markets;
};

std::map<TestCertificates::Kind, std::unique_ptr<market::MarketServer>> HttpsSessions::s_markets;

TEST_F(HttpsSessions, OnlyATrustedCertificateForTheHostIsAccepted)
{
    EXPECT_NE(Get(Style(TestCertificates::Trusted)).find("color"), std::string::npos);
    const std::string wrongName = Get(Style(TestCertificates::WrongName));
    EXPECT_EQ(wrongName.rfind("failed: TLS: ", 0), 0u) << wrongName;
    const std::string unknown = Get(Style(TestCertificates::Unknown));
    EXPECT_EQ(unknown.rfind("failed: TLS: ", 0), 0u) << unknown;
}

TEST_F(HttpsSessions, RequestsGoThroughTheEnvironmentsProxyUnlessExempt)
{
    ForwardProxy proxy;
    const std::string proxyUrl = "http://user:secret@127.0.0.1:" + std::to_string(proxy.port());
    const ScopedVariable http("http_proxy", proxyUrl), https("https_proxy", proxyUrl);
    const ScopedVariable noProxy("no_proxy", std::string("localhost"));
    const std::string plain = LocalMarket::instance().serviceUrl() + "/style/item.css";

    std::string body;
    ASSERT_TRUE(HtmlResourceLoader::Fetch(plain, 4096, 5000, body));
    EXPECT_NE(Get(Style(TestCertificates::Trusted)).find("color"), std::string::npos);
    const auto seen = proxy.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target, plain) << "an absolute address for the proxy";
    EXPECT_EQ(seen[1].method, "CONNECT");
    EXPECT_EQ(seen[1].target, Poco::URI(Style(TestCertificates::Trusted)).getAuthority());
    ASSERT_FALSE(seen[1].clientBytes.empty());
    EXPECT_EQ(seen[1].clientBytes[0], '\x16') << "the tunnel carries TLS";
    for (const auto& request : seen)
        EXPECT_EQ(request.proxyAuthorization, "Basic dXNlcjpzZWNyZXQ=");

    const ScopedVariable exempt("no_proxy", std::string("localhost,127.0.0.1"));
    ASSERT_TRUE(HtmlResourceLoader::Fetch(plain, 4096, 5000, body));
    EXPECT_NE(Get(Style(TestCertificates::Trusted)).find("color"), std::string::npos);
    EXPECT_EQ(proxy.requests().size(), 2u);
}
