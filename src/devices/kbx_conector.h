/*
 * The C interface of a Kubrix connector: the shared object that carries the
 * terminal's KBXCMD commands to the Kubrix scale program and brings its
 * replies back unchanged. How it reaches the scale program is the
 * connector's own business.
 *
 * The terminal loads the connector only from the absolute path the
 * administrator configured, and only after the file's SHA-256 digest matches
 * the configured one; then it resolves every function below and checks
 * kbx_abi_version(). A connector that lacks a function, or answers another
 * version, is refused (the scale stays off; the program goes on).
 *
 * Version 1. All texts are byte strings (the scale's Windows-1252), all
 * calls come from one thread, and no call may block longer than the
 * timeout it is given.
 */
#ifndef KBX_CONECTOR_H
#define KBX_CONECTOR_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

#define KBX_ABI_VERSION 1

typedef struct kbx_conn kbx_conn;

/* KBX_ABI_VERSION of the connector. */
int kbx_abi_version(void);
/* Version text of the connector, shown in the scale's information box. */
const char* kbx_version(void);
/* A connector object for the scale program at that address and port (as the
   terminal configuration gives them); NULL when it cannot be made. Nothing is
   connected yet. */
kbx_conn* kbx_create(const char* address, int port);
/* 1 when connected within timeout_ms, else 0 (kbx_last_error says why). */
int kbx_connect(kbx_conn* c, int timeout_ms);
/* Sends one command (the bytes, ending in CR LF) and waits at most timeout_ms
   for its whole reply. 1 when the command was sent, whether a reply came or
   not; 0 when it could not be sent. */
int kbx_send(kbx_conn* c, const char* bytes, size_t len, int timeout_ms);
/* 1 when the last kbx_send received a whole reply. */
int kbx_received(const kbx_conn* c);
/* The last reply as the scale program sent it, *len its length; valid until
   the next call on the object. */
const char* kbx_response(const kbx_conn* c, size_t* len);
/* Text of the last error (UTF-8), "" when there was none. */
const char* kbx_last_error(const kbx_conn* c);
/* Releases the object and its connection. */
void kbx_destroy(kbx_conn* c);

#ifdef __cplusplus
}
#endif

#endif
