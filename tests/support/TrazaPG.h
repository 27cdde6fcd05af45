#pragma once
// What a libpq session sends while a TrazaPG lives, read from libpq's own
// trace of the protocol: statements (simple queries and executes of
// prepared or unnamed statements) and, among them, the savepoint brackets;
// and the waits on the server (each simple query and each Sync, which ends
// a statement sent alone or a whole pipeline).
// With VANTORA_BANCO_TRAZA set, the statements' texts go to stderr once.
#include <libpq-fe.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <vector>

class TrazaPG {
public:
    explicit TrazaPG(PGconn* h) : h_(h)
    {
        f_ = open_memstream(&p_, &n_);
        PQtrace(h_, f_);
        PQsetTraceFlags(h_, PQTRACE_SUPPRESS_TIMESTAMPS);
    }
    ~TrazaPG()
    {
        PQuntrace(h_);
        std::fclose(f_);
        std::free(p_);
    }
    TrazaPG(const TrazaPG&) = delete;
    TrazaPG& operator=(const TrazaPG&) = delete;

    struct Cuenta {
        long nSentencias = 0;
        long nSavepoints = 0; // SAVEPOINT, RELEASE and ROLLBACK TO
        long nViajes = 0;     // round trips
        long nViajesHastaCommit = -1; // trips up to the one that carried the COMMIT (-1: none)
        std::vector<std::string> aTextos;
    };

    Cuenta cuenta()
    {
        std::fflush(f_);
        Cuenta c;
        std::string cParse; // the text of the last Parse, run by the next Execute
        bool lCommit = false;
        const std::string_view t(p_, n_);
        size_t i = 0;
        while (i < t.size()) {
            size_t j = t.find('\n', i);
            if (j == std::string_view::npos)
                j = t.size();
            const std::string_view l = t.substr(i, j - i);
            i = j + 1;
            if (l.substr(0, 2) != "F\t")
                continue;
            const bool lQuery = l.find("\tQuery\t") != std::string_view::npos;
            if (l.find("\"COMMIT\"") != std::string_view::npos)
                lCommit = true;
            if (lQuery || l.find("\tSync") != std::string_view::npos) {
                ++c.nViajes;
                if (lCommit && c.nViajesHastaCommit < 0)
                    c.nViajesHastaCommit = c.nViajes;
            }
            if (l.find("\tParse\t") != std::string_view::npos) {
                cParse = texto(l, 1); // after the statement's name
                continue;
            }
            if (!lQuery && l.find("\tExecute\t") == std::string_view::npos)
                continue;
            const std::string s = lQuery ? texto(l, 0) : cParse;
            ++c.nSentencias;
            if (s.rfind("SAVEPOINT", 0) == 0 || s.rfind("RELEASE", 0) == 0 || s.rfind("ROLLBACK TO", 0) == 0)
                ++c.nSavepoints;
            c.aTextos.push_back(s.substr(0, 160));
        }
        // Once per session.
        static std::set<PGconn*> aMostradas;
        if (std::getenv("VANTORA_BANCO_TRAZA") && c.nSentencias > 0 && aMostradas.insert(h_).second) {
            for (const std::string& s : c.aTextos)
                std::fprintf(stderr, "  %s\n", s.c_str());
        }
        return c;
    }

private:
    // The n-th quoted text of a trace line (from 0).
    static std::string texto(std::string_view l, int n)
    {
        size_t a = l.find('"');
        for (; n > 0 && a != std::string_view::npos; --n) {
            const size_t b = l.find('"', a + 1);
            a = b == std::string_view::npos ? b : l.find('"', b + 1);
        }
        if (a == std::string_view::npos)
            return {};
        const size_t b = l.find('"', a + 1);
        return std::string(l.substr(a + 1, b == std::string_view::npos ? std::string_view::npos : b - a - 1));
    }

    PGconn* h_;
    FILE* f_ = nullptr;
    char* p_ = nullptr;
    size_t n_ = 0;
};
