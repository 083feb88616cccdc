#pragma once

// Private to the Qt backend: the text a paste brings, asked of the
// clipboard's owner once.

#include <QClipboard>
#include <QString>

#include <cstddef>
#include <functional>

namespace vcl::qt {

struct Pasted {
    enum Outcome {
        Text,       // in text, not empty
        Nothing,    // no owner, no text, or an owner that refused or went before answering
        TooLong,    // the owner was sending more than fits
        Unfinished, // the owner stopped answering, or went, before its text was whole
    };
    Outcome outcome = Nothing;
    QString text;
};

// The clipboard's text, or with QClipboard::Selection the X selection's.
// fits(n) says whether a text of n characters more can be held; on X11 a
// transfer is given up as soon as what it has brought cannot fit, and
// bounded in time, where Qt's own reader would take any amount (it crashed
// past 2 GiB) for as long as the owner sent it.
Pasted PasteText(QClipboard::Mode mode, const std::function<bool(std::size_t)>& fits);

} // namespace vcl::qt
