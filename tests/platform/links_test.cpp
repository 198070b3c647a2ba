// Which web addresses the story opens: only https ones on the hosts of the scene's own links.
#include <gtest/gtest.h>

#include "support/world.hpp"

namespace ss::test {
namespace {

TEST(Links, OnlyHttpsAddressesOnTheScenesOwnHostsAreOpened) {
  World w;
  w.engine.settings["links.health"] = "https://www.nhs.uk/conditions/sepsis/";
  w.engine.settings["links.site"] = "https://sepsistrust.org/";
  std::vector<std::string> opened;
  w.engine.urlOpener = [&](std::string_view url) { opened.emplace_back(url); };
  struct Case {
    const char* url;
    bool opens;
  } cases[] = {
      {"https://www.nhs.uk/conditions/sepsis/", true},
      {"https://sepsistrust.org/get-involved", true},
      {"https://sepsistrust.org:443/", true},
      {"http://www.nhs.uk/conditions/sepsis/", false},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"https://example.com/", false},
      {"https://www.nhs.uk.example.com/", false},
      {"https://sepsistrust.org@example.com/", false},
      {"", false},
  };
  for (const Case& c : cases) {
    opened.clear();
    const size_t logs = w.Only("log").size();
    w.engine.OpenUrl(c.url);
    EXPECT_EQ(opened.size(), c.opens ? 1u : 0u) << c.url;
    EXPECT_EQ(w.Only("log").size() - logs, c.opens ? 0u : 1u) << c.url;  // one line says why
  }
}

}  // namespace
}  // namespace ss::test
