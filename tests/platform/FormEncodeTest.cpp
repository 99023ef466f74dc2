// How a value is written into a form body, and the client factory tests use.
#include <gtest/gtest.h>

#include <string>

#include "platform/HttpClient.h"

namespace {

TEST(FormEncodeTest, KeepsUnreservedCharactersAndWritesEveryOtherByteAsPercentHex) {
  const std::pair<std::string, std::string> cases[] = {
      {"", ""},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a b", "a%20b"},  // never "+", which a server may read either way
      {"p&ss=word", "p%26ss%3Dword"},
      {"50%", "50%25"},
      {"a+b/c?d#e", "a%2Bb%2Fc%3Fd%23e"},
      {"|", "%7C"},
      {"Zoë", "Zo%C3%AB"},  // UTF-8, byte by byte
      {std::string("\0\n\x7f\xff", 4), "%00%0A%7F%FF"},
  };
  for (const auto& [value, encoded] : cases) {
    EXPECT_EQ(http::FormEncode(value), encoded) << value;
  }
}

class NamedClient : public HttpClient {
 public:
  explicit NamedClient(int timeout) : timeout_(timeout) {}
  bool PostForm(const std::string&, const std::string&, std::string& reply, std::string&) override {
    reply = "fake after " + std::to_string(timeout_);
    return true;
  }

 private:
  int timeout_;
};

TEST(HttpClientFactoryTest, AFactoryReplacesTheRealClientUntilItIsReset) {
  http::SetClientFactory([](const HttpOptions& options) {
    return std::make_unique<NamedClient>(options.timeoutSeconds);
  });
  HttpOptions options;
  options.timeoutSeconds = 7;
  std::string reply, error;
  ASSERT_TRUE(http::MakeClient(options)->PostForm("https://example.invalid/", "", reply, error));
  EXPECT_EQ(reply, "fake after 7");

  http::SetClientFactory({});
  auto real = http::MakeClient(options);
  ASSERT_NE(real, nullptr);
  EXPECT_EQ(dynamic_cast<NamedClient*>(real.get()), nullptr);
  // The real client refuses anything but HTTPS before it touches the network.
  EXPECT_FALSE(real->PostForm("ftp://example.invalid/", "a=1", reply, error));
  EXPECT_EQ(reply, "");
  EXPECT_FALSE(error.empty());
}

}  // namespace
