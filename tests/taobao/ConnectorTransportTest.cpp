// The gateway over https and through a proxy, against the local marketplace.
#include "StoreDirectory.h"

#include "mainwnd/CQX_GlobalVariable.h"
#include "mainwnd/CQX_NoticeBoard.h"
#include "taobao/CTaobaoConnector.h"
#include "tests/support/ForwardProxy.h"
#include "tests/support/LocalMarket.h"
#include "tests/support/ScopedVariable.h"
#include "tests/support/TestCertificates.h"

#include <Poco/URI.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

class GatewayTransport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        LocalMarket::instance().reset();
        TestCertificates::instance();
        m_directory = std::make_unique<StoreDirectory>();
        m_store = &CTaobaoDataStore::getInstance();
    }

    void TearDown() override
    {
        CTaobaoConnector::setAttemptTimeouts(3000, 2000);
        m_directory.reset();
    }

    // The first page of an unfiltered search through the gateway at url:
    // how many products arrived.
    size_t SearchThrough(const std::string& url)
    {
        const ScopedVariable gateway("QUOBRIX_TOP_URL", url);
        CQX_GlobalVariable::getInstance().SearchIDChange();
        CQX_NoticeBoard::getInstance().SetState(CQX_NoticeBoard::NewBrowse);
        m_store->resetBrowseData(1);
        m_store->setBrowseSource(CTaobaoDataStore::ItemsSearch);
        m_store->setSearch(CTaobaoSearchParams());
        CTaobaoConnector::fetchProductInfo(0, CQX_GlobalVariable::getInstance().GetSearchID());
        return m_store->products.size();
    }

    std::unique_ptr<StoreDirectory> m_directory;
    CTaobaoDataStore* m_store = nullptr;
};

}

TEST_F(GatewayTransport, SearchesArriveOverHttpsAndThroughTheProxy)
{
    const auto market = TestCertificates::instance().startMarket(TestCertificates::Trusted);
    const std::string secure = market->httpsUrl() + "/router/rest";
    const std::string plain = LocalMarket::instance().topUrl();
    EXPECT_EQ(SearchThrough(secure), 200u);
    EXPECT_EQ(market->gatewayRequestCount(), 1);
    std::string picture;
    ASSERT_TRUE(m_store->products.copyPictureURL(0, picture));
    EXPECT_EQ(picture.rfind(market->httpsUrl() + "/", 0), 0u) << "pictures of an https answer are https: " << picture;

    ForwardProxy proxy;
    const std::string proxyUrl = "http://shopper:pa55@127.0.0.1:" + std::to_string(proxy.port());
    const ScopedVariable http("http_proxy", proxyUrl), https("https_proxy", proxyUrl);
    const ScopedVariable noProxy("no_proxy", std::nullopt), noProxyUpper("NO_PROXY", std::nullopt);
    EXPECT_EQ(SearchThrough(plain), 200u);
    EXPECT_EQ(SearchThrough(secure), 200u);
    const auto seen = proxy.requests();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].method, "GET");
    EXPECT_EQ(seen[0].target.rfind(plain + "?", 0), 0u) << seen[0].target;
    EXPECT_EQ(seen[1].method, "CONNECT");
    EXPECT_EQ(seen[1].target, market->httpsUrl().substr(8));
    for (const auto& request : seen)
        EXPECT_EQ(request.proxyAuthorization, "Basic c2hvcHBlcjpwYTU1");
    EXPECT_EQ(market->gatewayRequestCount(), 2);

    const ScopedVariable exempt("no_proxy", std::string("127.0.0.1"));
    EXPECT_EQ(SearchThrough(plain), 200u);
    EXPECT_EQ(SearchThrough(secure), 200u);
    EXPECT_EQ(proxy.requests().size(), 2u);
}

// Every attempt goes through a tap in front of the market's https port: a
// plain http retry would show there as a request in the clear.
TEST_F(GatewayTransport, ACertificateThatFailsIsANetworkFailureAndNeverPlainHttp)
{
    CTaobaoConnector::setAttemptTimeouts(1000, 0);
    const int64_t localRequests = LocalMarket::instance().server().gatewayRequestCount();
    for (auto kind : {TestCertificates::WrongName, TestCertificates::Unknown}) {
        const auto market = TestCertificates::instance().startMarket(kind);
        ForwardProxy tap(static_cast<uint16_t>(Poco::URI(market->httpsUrl()).getPort()));
        EXPECT_EQ(SearchThrough("https://127.0.0.1:" + std::to_string(tap.port()) + "/router/rest"), 0u) << kind;
        EXPECT_EQ(CQX_NoticeBoard::getInstance().GetState(), CQX_NoticeBoard::NetworkFailure) << kind;
        const auto connections = tap.requests();
        EXPECT_EQ(connections.size(), 3u) << "three attempts, each over TLS";
        for (const auto& connection : connections) {
            ASSERT_FALSE(connection.clientBytes.empty());
            EXPECT_EQ(connection.clientBytes[0], '\x16') << "a TLS handshake, not " << connection.clientBytes;
        }
        EXPECT_EQ(market->gatewayRequestCount(), 0) << kind;
    }
    EXPECT_EQ(LocalMarket::instance().server().gatewayRequestCount(), localRequests);
}
