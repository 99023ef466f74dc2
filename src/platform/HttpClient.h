// HTTPS requests, as the card gateway needs them: a form posted to a server
// and the reply body read back as text. The program reaches the network only
// through HttpClient, made by http::MakeClient, so that tests can put a
// recording fake in place of the real client (libcurl).
#pragma once

#include <functional>
#include <memory>
#include <string>

struct HttpOptions {
  // The longest a whole request may take, connecting included; a value of 0
  // or less takes the default, so that no request waits for ever.
  int timeoutSeconds = 30;
  // The longest connecting may take (bounded by timeoutSeconds).
  int connectTimeoutSeconds = 10;
  // A PEM file of the certificates to trust instead of the system's store;
  // empty: the system's store.
  std::string caFile;
  // A reply body longer than this is a failure, not a memory hog.
  long long maxReplyBytes = 1 << 20;
};

class HttpClient {
 public:
  virtual ~HttpClient();
  // Posts `body` to `url` as application/x-www-form-urlencoded and puts the
  // reply body in `reply`. False, with the reason in `error`, when the
  // server could not be reached, its certificate could not be verified, the
  // time ran out or it answered with an HTTP status outside 200-299 (a
  // redirect included).
  virtual bool PostForm(const std::string& url, const std::string& body, std::string& reply,
                        std::string& error) = 0;
};

namespace http {

using ClientFactory = std::function<std::unique_ptr<HttpClient>(const HttpOptions&)>;

// The client over libcurl: HTTPS only, the server's certificate and host
// name always verified, no redirects followed.
std::unique_ptr<HttpClient> MakeCurlClient(const HttpOptions& options);

// A client from the process's factory (the libcurl one unless a test set
// another).
std::unique_ptr<HttpClient> MakeClient(const HttpOptions& options);
// Replaces the process's factory; an empty one restores libcurl's.
void SetClientFactory(ClientFactory factory);

// A value as it goes into a form body: the unreserved characters of RFC 3986
// (letters, digits, "-", ".", "_", "~") as they are, every other byte as
// %XX with capital hex digits.
std::string FormEncode(const std::string& value);

}  // namespace http
