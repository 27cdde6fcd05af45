#pragma once
// The transport of the scale targets: each command gets the next of the
// input's replies in turn (an empty one is a reply that did not come).
#include "devices/TBascula.h"

#include <QList>

class TRespuestasFuzz : public TTransporteBascula {
public:
    // nMax: the longest reply the real transport passes on (0: any).
    explicit TRespuestasFuzz(const QList<QByteArray>& a, qsizetype nMax = 0) : aRespuestas_(a), nMax_(nMax) {}
    bool send(const QByteArray&) override
    {
        const QByteArray r = aRespuestas_.isEmpty() ? QByteArray() : aRespuestas_.at(n_++ % aRespuestas_.size());
        lRecibidoOK = !r.isEmpty();
        cResp = nMax_ > 0 ? r.left(nMax_) : r;
        return true;
    }
    void showError() override {}
    void end() override {}

private:
    QList<QByteArray> aRespuestas_;
    qsizetype nMax_;
    qsizetype n_ = 0;
};
