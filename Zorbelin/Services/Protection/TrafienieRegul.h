#pragma once

#include <QByteArray>
#include <QString>

// One file matching one rule. The path's text is for showing it and for its trust key; its
// bytes, which need not be valid UTF-8, are what the file is moved by.
struct TrafienieRegul {
    QString sciezka;
    QString regula;
    QByteArray sciezkaSurowa;

    bool operator==(const TrafienieRegul&) const = default;
};
