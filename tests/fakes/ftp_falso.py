#!/usr/bin/python3
"""The exchange server of the tests: an FTP server on 127.0.0.1 (a free
port, printed on the first line of standard output) with one account whose
home is the given folder. With a certificate and a key it asks for explicit
TLS on both the control and the data connections.

    ftp_falso.py HOME USER PASSWORD [CERT KEY]
"""
import sys

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer


def main():
    home, user, password = sys.argv[1:4]
    auth = DummyAuthorizer()
    auth.add_user(user, password, home, perm="elradfmw")
    if len(sys.argv) > 5:
        from pyftpdlib.handlers import TLS_DTPHandler, TLS_FTPHandler

        class DatosTLS(TLS_DTPHandler):
            """A data connection whose TLS handshake may come before the
            transfer command (libcurl starts it as soon as it connects):
            pyftpdlib would take that early traffic for a hang-up and
            close the connection. Here the handshake is answered, and a
            secured connection waits for its command."""

            def readable(self):
                if self._ssl_accepting:
                    return True
                if not self.receive and not self._initialized:
                    return False
                return super().readable()

        class ControlTLS(TLS_FTPHandler):
            dtp_handler = DatosTLS

        handler = ControlTLS
        from OpenSSL import SSL
        # The data connections resume the control connection's TLS
        # session: the context needs a session id for that.
        ctx = SSL.Context(SSL.TLS_SERVER_METHOD)
        ctx.set_session_id(b"ftp-de-pruebas")
        ctx.use_certificate_chain_file(sys.argv[4])
        ctx.use_privatekey_file(sys.argv[5])
        handler.ssl_context = ctx
        handler.tls_control_required = True
        handler.tls_data_required = True
    else:
        handler = FTPHandler
    handler.authorizer = auth
    handler.passive_ports = None
    handler.banner = "ftp de pruebas"
    server = FTPServer(("127.0.0.1", 0), handler)
    server.max_cons = 32
    sys.stdout.write("%d\n" % server.socket.getsockname()[1])
    sys.stdout.flush()
    server.serve_forever(handle_exit=True)


if __name__ == "__main__":
    main()
