#include "platform/ImagePool.h"

#include <deque>
#include <mutex>
#include <unordered_set>

namespace {

// Images smaller than this are cheap to allocate; pooling them would only evict large ones.
constexpr qsizetype kSmallestKept = 128 * 1024;
// Enough for the images one pop-up over another needs (backings, backdrops, canvases) at
// 1920 x 1080, and a bound on what the pool holds when the program is idle.
constexpr qsizetype kMostBytesKept = 48 * 1024 * 1024;
// Images handed out and never given back (replaced by another) leave their mark behind; past
// this many the marks are forgotten, which only costs a reuse.
constexpr size_t kMostMarks = 256;

struct Pool
{
    std::mutex mutex;
    // Newest last; the oldest is dropped first.
    std::deque<QImage> kept;
    qsizetype keptBytes = 0;
    // The pixel stores this pool made, by serial number (never reused, unlike an address): only
    // those are ours to keep. An image made elsewhere may be a view on memory someone else frees.
    std::unordered_set<qint64> ours;
};

// Never destroyed: bitmaps in static storage give their images back during exit.
Pool& ThePool()
{
    static Pool* pool = new Pool();
    return *pool;
}

qint64 Serial(const QImage& image)
{
    return image.cacheKey() >> 32;
}

} // namespace

QImage ImagePool::Take(QSize size, QImage::Format format)
{
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    for (auto it = pool.kept.rbegin(); it != pool.kept.rend(); ++it) {
        if (it->size() == size && it->format() == format) {
            QImage image = std::move(*it);
            pool.kept.erase(std::next(it).base());
            pool.keptBytes -= image.sizeInBytes();
            return image;
        }
    }
    QImage image(size, format);
    if (!image.isNull() && image.sizeInBytes() >= kSmallestKept) {
        if (pool.ours.size() >= kMostMarks) {
            pool.ours.clear();
            for (const QImage& k : pool.kept) {
                pool.ours.insert(Serial(k));
            }
        }
        pool.ours.insert(Serial(image));
    }
    return image;
}

void ImagePool::Give(QImage& image)
{
    QImage released = std::move(image);
    image = QImage();
    // A shared image's pixels are still someone else's too.
    if (released.isNull() || !released.isDetached() || released.sizeInBytes() > kMostBytesKept) {
        return;
    }
    Pool& pool = ThePool();
    std::lock_guard lock(pool.mutex);
    if (!pool.ours.contains(Serial(released))) {
        return;
    }
    pool.keptBytes += released.sizeInBytes();
    pool.kept.push_back(std::move(released));
    while (pool.keptBytes > kMostBytesKept) {
        pool.keptBytes -= pool.kept.front().sizeInBytes();
        pool.ours.erase(Serial(pool.kept.front()));
        pool.kept.pop_front();
    }
}
