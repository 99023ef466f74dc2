/*
 * One session per process, built on the first call to Current().
 */
#include "screens/Session.h"

wcsSession& wcsSession::Current() {
  static wcsSession session;
  return session;
}
