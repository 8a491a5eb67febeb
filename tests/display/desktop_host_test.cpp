#include "app/desktop_host.h"

#include <gtest/gtest.h>

#include "app/host_calls.h"
#include "engine/core/log.h"
#include "engine/platform/host_bridge.h"

namespace {

using orbelune::DesktopHost;

// Shared between a test and the opener inside its host: the opener adds addresses, and the test
// can turn `succeed` off to make later openings fail.
struct Opened {
    std::vector<std::string> urls;
    bool succeed = true;
};

// The opener keeps a reference to `opened`, which therefore has to outlive the host. The tests
// declare it first for that reason. An address is recorded even when the opening is then reported
// as failed.
DesktopHost make_host(Opened& opened, std::map<std::string, std::string> addresses) {
    return DesktopHost(std::move(addresses), [&opened](const std::string& url, std::string* e) {
        opened.urls.push_back(url);
        if (!opened.succeed)
            *e = "no browser";
        return opened.succeed;
    });
}

TEST(DesktopHost, HasTheFiveMethodsOfTheActivityAndNothingElse) {
    Opened opened;
    DesktopHost host = make_host(opened, {});
    // No addresses are set, yet the calls must still succeed: a method without a page is known to
    // the host and merely does nothing.
    for (const char* m : {"fullPageAd", "hideAd", "rateMe", "str", "privacyPolicy"})
        EXPECT_TRUE(engine::call_host_method(host, orbelune::host_activity, m)) << m;
    engine::MethodInfo info;
    // Lookup needs the class, the name and the signature to match. These three lines break one of
    // them at a time: an unknown name, another class, and "(I)V", which takes an int where hideAd
    // takes nothing.
    EXPECT_FALSE(host.get_static_method_info(info, orbelune::host_activity, "showBanner", "()V"));
    EXPECT_FALSE(host.get_static_method_info(info, "com/other/App", "hideAd", "()V"));
    EXPECT_FALSE(host.get_static_method_info(info, orbelune::host_activity, "hideAd", "(I)V"));
    EXPECT_TRUE(opened.urls.empty()) << "no address set: the page methods open nothing";
}

TEST(DesktopHost, PageMethodsOpenTheirAddressAndAdvertisementsWriteOneDebugLine) {
    Opened opened;
    DesktopHost host = make_host(opened, {{"privacyPolicy", "https://example.org/privacy"},
                                          {"rateMe", "https://example.org/rate"}});
    std::vector<std::string> lines;
    engine::Log log;
    // The sink receives a view, so the text is copied into a string that is still there when the
    // test reads it.
    log.set_sink([&](std::string_view line) { lines.emplace_back(line); });
    host.set_log(&log);

    orbelune::DesktopHost& bridge = host;
    engine::call_host_method(bridge, orbelune::host_activity, "privacyPolicy");
    engine::call_host_method(bridge, orbelune::host_activity, "rateMe");
    EXPECT_EQ(opened.urls, (std::vector<std::string>{"https://example.org/privacy",
                                                     "https://example.org/rate"}));
    // Opening a page successfully is silent, which leaves the two advertisement lines below at
    // index 0 and 1.
    EXPECT_TRUE(lines.empty());

    engine::call_host_method(bridge, orbelune::host_activity, "fullPageAd");
    engine::call_host_method(bridge, orbelune::host_activity, "hideAd");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("fullPageAd"), std::string::npos);
    EXPECT_NE(lines[1].find("hideAd"), std::string::npos);

    // Takes effect at once, since the opener reads this flag through its reference. The warning
    // must then carry both the address and the reason the opener gave.
    opened.succeed = false;
    engine::call_host_method(bridge, orbelune::host_activity, "rateMe");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[2].find("warning: host: cannot open https://example.org/rate: no browser"),
              std::string::npos)
        << lines[2];
}

TEST(DesktopHost, APageMethodWithoutAnAddressSaysSoOnceARunNamingTheFile) {
    Opened opened;
    DesktopHost host(
        {{"privacyPolicy", "https://example.org/privacy"}},
        [&opened](const std::string& url, std::string*) {
            // The comma operator records the address and then returns true, so this opener does
            // not fail.
            return opened.urls.push_back(url), true;
        },
        "/home/player/.config/orbelune/host.conf");
    std::vector<std::string> lines;
    engine::Log log;
    log.set_sink([&](std::string_view line) { lines.emplace_back(line); });
    host.set_log(&log);

    // The repeats are mixed with other calls on purpose. The first rateMe and the first str give
    // one line each, later ones give none, and privacyPolicy has an address and opens it without a
    // line.
    for (const char* m : {"rateMe", "rateMe", "privacyPolicy", "str", "rateMe", "str"})
        engine::call_host_method(host, orbelune::host_activity, m);
    ASSERT_EQ(lines.size(), 2u) << "one line for each unset method, the first time only";
    EXPECT_NE(lines[0].find("rateMe"), std::string::npos) << lines[0];
    EXPECT_NE(lines[1].find("str"), std::string::npos) << lines[1];
    for (const auto& line : lines)
        EXPECT_NE(line.find("/home/player/.config/orbelune/host.conf"), std::string::npos) << line;
    EXPECT_EQ(opened.urls, std::vector<std::string>{"https://example.org/privacy"});
}

TEST(DesktopHost, SettingsKeepWebAddressesOfPageMethodsOnly) {
    std::vector<std::string> warnings;
    const auto addresses = orbelune::parse_host_settings(
        "# pages the menu opens\n"
        "privacyPolicy = https://example.org/privacy\r\n"
        "  rateMe=http://example.org/rate  \n"
        "str = file:///etc/passwd\n"
        "hideAd = https://example.org/ad\n"
        "str = https://example.org/more games\n"
        "just words\n",
        &warnings);
    const std::map<std::string, std::string> expected = {
        {"privacyPolicy", "https://example.org/privacy"}, {"rateMe", "http://example.org/rate"}};
    // Both str lines were refused, so str is missing from the result and does not appear with an
    // empty address.
    EXPECT_EQ(addresses, expected);
    ASSERT_EQ(warnings.size(), 4u);
    EXPECT_NE(warnings[0].find("line 4: 'file:///etc/passwd' is not an http"), std::string::npos);
    EXPECT_NE(warnings[1].find("line 5: 'hideAd' opens no page"), std::string::npos);
    EXPECT_NE(warnings[2].find("line 6:"), std::string::npos) << "a space inside an address";
    EXPECT_NE(warnings[3].find("line 7: expected 'method = address'"), std::string::npos);
}

}  // namespace
