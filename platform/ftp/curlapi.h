#pragma once
// libcurl, opened the first time a transfer asks for it instead of at the program's start: the
// libraries it brings along (TLS, Kerberos, LDAP, SSH and more) take several milliseconds to load,
// relocate and set up, and most sessions never reach an FTP server. The calls below are libcurl's
// own, made through the opened library; while it cannot be opened each gives its failure
// (no handle, CURLE_FAILED_INIT) and Error() says why.
#define CURL_DISABLE_TYPECHECK
#include <curl/curl.h>

#include <QString>

namespace platform::curlapi {

// Opens libcurl and sets it up once (curl_global_init); false when it cannot be opened.
bool Load();
// Why Load() failed (empty when it has not).
QString Error();
// Whether the library is in the process (for the tests: it must not be before the first use).
bool Loaded();

CURL* easy_init();
// The option and the info are taken as int: the last named parameter before "..." must keep its
// type under default argument promotion, which an enum need not.
CURLcode easy_setopt(CURL* easy, int option, ...);
CURLcode easy_perform(CURL* easy);
CURLcode easy_getinfo(CURL* easy, int info, ...);
void easy_cleanup(CURL* easy);
const char* easy_strerror(CURLcode code);
curl_slist* slist_append(curl_slist* list, const char* text);
void slist_free_all(curl_slist* list);
CURLM* multi_init();
CURLMcode multi_cleanup(CURLM* multi);
CURLMcode multi_add_handle(CURLM* multi, CURL* easy);
CURLMcode multi_remove_handle(CURLM* multi, CURL* easy);
CURLMcode multi_perform(CURLM* multi, int* running);
CURLMcode multi_poll(CURLM* multi, int timeoutMs);
CURLMcode multi_wakeup(CURLM* multi);
CURLMsg* multi_info_read(CURLM* multi, int* left);

} // namespace platform::curlapi
