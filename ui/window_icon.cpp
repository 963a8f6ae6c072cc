// SPDX-FileCopyrightText: 2026 The Velmarin developers
// SPDX-License-Identifier: MIT
#include "window_icon.h"

#include <QDirIterator>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <algorithm>
#include <utility>

namespace velmarin {

namespace {

// Hands out the built-in pictures as they are. Qt's own engine for an icon
// made of pixmaps keeps every pixmap it hands out in the global pixmap
// cache, and the cache's flush timer would then wake the idle program every
// 30 seconds.
class BuiltInIconEngine : public QIconEngine {
public:
    explicit BuiltInIconEngine(QList<QPixmap> pictures) : pictures_(std::move(pictures))
    {
        std::sort(pictures_.begin(), pictures_.end(),
                  [](const QPixmap& a, const QPixmap& b) { return a.width() < b.width(); });
    }

    // The smallest picture that covers the size, else the largest, scaled
    // to fit the size when it differs.
    QPixmap pixmap(const QSize& size, QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        if (pictures_.isEmpty()) {
            return {};
        }
        const auto covers =
            std::find_if(pictures_.cbegin(), pictures_.cend(), [&](const QPixmap& p) {
                return p.width() >= size.width() && p.height() >= size.height();
            });
        const QPixmap& best = covers != pictures_.cend() ? *covers : pictures_.back();
        return best.size() == size
                   ? best
                   : best.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QList<QSize> availableSizes(QIcon::Mode /*mode*/, QIcon::State /*state*/) override
    {
        QList<QSize> sizes;
        for (const QPixmap& picture : pictures_) {
            sizes.append(picture.size());
        }
        return sizes;
    }

    [[nodiscard]] QIconEngine* clone() const override { return new BuiltInIconEngine(pictures_); }

private:
    QList<QPixmap> pictures_;
};

}  // namespace

QIcon WindowIcon()
{
    QList<QPixmap> pictures;
    QDirIterator sizes(QStringLiteral(":/icons"));
    while (sizes.hasNext()) {
        // Told the format and not to guess it, the reader loads none of the
        // image plugins that it would otherwise try the file with.
        QImageReader reader(sizes.next(), "png");
        reader.setAutoDetectImageFormat(false);
        pictures.append(QPixmap::fromImage(reader.read()));
    }
    return QIcon(new BuiltInIconEngine(std::move(pictures)));
}

}  // namespace velmarin
