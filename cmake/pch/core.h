// Precompiled for the logic library: the Qt Core and standard headers that
// most files include. Only headers that never change belong here.
#pragma once
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <QVector>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
