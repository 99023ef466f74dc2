// A recording HTTP client for the gateway tests: installed as the process's
// client factory for its lifetime, it keeps every post (address, body and
// the options the client was made with) and answers from a queue.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "platform/HttpClient.h"

class FakeHttp {
 public:
  struct Post {
    std::string url;
    std::string body;
    HttpOptions options;
  };

  FakeHttp() {
    http::SetClientFactory(
        [this](const HttpOptions& options) { return std::make_unique<Client>(*this, options); });
  }
  ~FakeHttp() { http::SetClientFactory({}); }
  FakeHttp(const FakeHttp&) = delete;
  FakeHttp& operator=(const FakeHttp&) = delete;

  // The next post gets this reply body.
  void Reply(const std::string& body) { answers_.push_back({true, body}); }
  // The next post fails in transport with this error text.
  void Fail(const std::string& error) { answers_.push_back({false, error}); }

  const std::vector<Post>& Posts() const { return posts_; }
  size_t Unanswered() const { return answers_.size(); }

 private:
  struct Answer {
    bool received;
    std::string text;
  };

  class Client : public HttpClient {
   public:
    Client(FakeHttp& fake, HttpOptions options) : fake_(fake), options_(std::move(options)) {}
    bool PostForm(const std::string& url, const std::string& body, std::string& reply,
                  std::string& error) override {
      fake_.posts_.push_back({url, body, options_});
      if (fake_.answers_.empty()) {
        ADD_FAILURE() << "unexpected post to " << url << ": " << body;
        error = "no answer queued";
        return false;
      }
      Answer answer = fake_.answers_.front();
      fake_.answers_.pop_front();
      (answer.received ? reply : error) = answer.text;
      return answer.received;
    }

   private:
    FakeHttp& fake_;
    HttpOptions options_;
  };

  std::deque<Answer> answers_;
  std::vector<Post> posts_;
};
