#pragma once
// The peak growth of the process's resident memory while a piece of work
// runs, sampled every 2 ms by a thread of its own. Freed memory kept by the
// allocator is given back first, so the growth is what the work needs.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <thread>
#include <malloc.h>
#include <unistd.h>

namespace banco {

inline long rssKb()
{
    std::ifstream f("/proc/self/statm");
    long nPaginas = 0, nResidentes = 0;
    f >> nPaginas >> nResidentes;
    return nResidentes * (sysconf(_SC_PAGESIZE) / 1024);
}

class Pico {
public:
    Pico() : nBase_((malloc_trim(0), rssKb())), nPico_(nBase_)
    {
        hilo_ = std::thread([this] {
            while (!lFin_) {
                nPico_ = std::max<long>(nPico_, rssKb());
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    Pico(const Pico&) = delete;
    Pico& operator=(const Pico&) = delete;
    // The peak growth in MB; the sampling stops.
    double mb()
    {
        lFin_ = true;
        if (hilo_.joinable())
            hilo_.join();
        nPico_ = std::max<long>(nPico_, rssKb());
        return double(nPico_ - nBase_) / 1024.0;
    }
    ~Pico() { mb(); }

private:
    long nBase_;
    std::atomic<long> nPico_;
    std::atomic<bool> lFin_{false};
    std::thread hilo_;
};

} // namespace banco
