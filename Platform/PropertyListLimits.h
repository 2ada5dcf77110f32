#pragma once

#include <QByteArrayView>
#include <QtGlobal>

namespace Platform::PropertyList
{

// How much one property list may hold. Lists come from other programs and from backups of
// devices, so a hostile one must not exhaust the program: libplist builds the whole tree
// first, copies an object of a binary list once per reference to it (a few hundred bytes can
// stand for billions of values) and frees nested containers recursively.
struct Limits {
    // Containers inside containers, the outermost counted as 1.
    int depth = 512;
    // Every value the tree would hold, keys and containers included, each reference to a
    // shared object counted again.
    qint64 values = 250'000;
    // Text and data the tree would hold, likewise counted per reference (an XML list counts
    // its whole text); also the largest file read at all.
    qint64 bytes = 64 * 1024 * 1024;
};

// Whether the list, as libplist would build it, stays within the limits. A binary list is
// measured on its bytes before anything is built, its object graph walked once per object.
// An XML list is bounded in bytes and values on its text before it is built; its nesting is
// read from the tree libplist builds, so no reading of the markup can differ from libplist's.
// A list that cannot be measured or read (a cycle, a reference or length out of range,
// markup that does not nest, a key holding U+0000, a U+0000 in XML) does not fit.
bool fitsLimits(QByteArrayView bytes, const Limits& limits);

} // namespace Platform::PropertyList
