/*
 * Steps a movie through its timelines and paints the current frame into a 24-bit bitmap.
 * TSwfPlayerState holds the movie, a dictionary from character id to definition and the root
 * display list. Advance first moves every nested sprite on a frame, then runs the root's next
 * frame, whose commands define, free, place and remove objects; placing a sprite or button builds
 * its own child list recursively. The Sprites and Objects counters cover every list at every
 * depth, so objects must be created only by Place and removed only by Remove and Drop. GotoFrame
 * only moves forward, replaying from frame 0 to reach an earlier frame.
 */
#include "platform/swf/TSwfPlayer.h"

#include "platform/swf/TSwfDisplayList.h"
#include "platform/swf/TSwfMovie.h"
#include "platform/swf/TSwfRenderer.h"
#include "platform/swf/TSwfWork.h"

#include <QFile>
#include <cmath>

namespace {
// Sprites placed inside sprites deeper than this stay empty.
constexpr int MaxNesting = 32;
// Live sprite instances and placed objects at most; a file that multiplies them gets no more.
constexpr int MaxSprites = 4096;
constexpr int MaxObjects = 100000;
} // namespace

// The movie and where its timeline stands.
class TSwfPlayerState
{
public:
    TSwfMovie Movie;
    TSwfDictionary Dictionary;
    TSwfDisplayList Root;
    // -1 before the first Advance, which makes it 0.
    int Frame = -1;
    bool Damaged = false;
    // Live sprite instances and objects across all nested lists, raised by Instantiate and Place,
    // lowered by Drop and Remove.
    int Sprites = 0;
    int Objects = 0;
    TSwfPass Pass;
    size_t Commands = 0;        // run in this step
    size_t CommandsAllowed = 0; // in this step
    TSwfWork Drawn;             // by the last Paint
    // Mutable so the const Paint can keep this image between calls while the target size stays the
    // same.
    mutable QImage Work;

    // A timeline without ShowFrame tags still counts as one frame.
    int FrameCount() const { return std::max(1, Movie.Root.FrameCount()); }
    void Reset();
    void Advance();

private:
    void RunFrame(const TSwfTimeline &timeline, int frame, TSwfDisplayList &list, int nesting);
    void Place(const TSwfPlace &place, TSwfDisplayList &list, int nesting);
    void Instantiate(TSwfObject &o, int nesting);
    void AdvanceSprites(TSwfDisplayList &list, int nesting);
    void Drop(TSwfObject &o);
    void Remove(TSwfDisplayList &list, TSwfDisplayList::iterator it);
};

void TSwfPlayerState::Reset()
{
    // The post-increment moves the iterator on before Remove erases its entry, and Remove keeps
    // the counters right.
    for (auto it = Root.begin(); it != Root.end();)
        Remove(Root, it++);
    Dictionary.clear();
    Frame = -1;
    Pass.Restart();
}

void TSwfPlayerState::Advance()
{
    Commands = 0;
    // Commands counts every command run in this step, nested sprites included, and EndStep reports
    // the count back to the pass.
    CommandsAllowed = Pass.StartStep();
    // Sprites advance before the root's frame runs, so a sprite placed in this frame stays on the
    // frame 0 that Instantiate ran instead of skipping to frame 1.
    AdvanceSprites(Root, 0);
    ++Frame;
    RunFrame(Movie.Root, Frame, Root, 0);
    Pass.EndStep(Commands);
}

void TSwfPlayerState::RunFrame(const TSwfTimeline &timeline, int frame, TSwfDisplayList &list, int nesting)
{
    // Example: with FrameEnds {3, 7} and 9 commands, frame 0 runs 0..2 and frame 1 runs 3..6,
    // while commands 7 and 8 never run.
    const size_t from = frame == 0 ? 0 : timeline.FrameEnds[frame - 1];
    // A file without ShowFrame tags is one frame of all its commands.
    const size_t to =
        size_t(frame) < timeline.FrameEnds.size() ? timeline.FrameEnds[frame] : timeline.Commands.size();
    for (size_t i = from; i < to; ++i) {
        // Once the allowance is used up, this frame stops and the movie counts as damaged; calling
        // frames stop as well, because their next command fails the same test.
        if (++Commands > CommandsAllowed) {
            Damaged = true;
            return;
        }
        const TSwfCommand &c = timeline.Commands[i];
        switch (c.Kind) {
        case TSwfCommand::Define:
            // Redefining an id replaces its entry, and any decoded image with it; Decoded false
            // makes the renderer decode a bitmap when it is first drawn.
            Dictionary[c.Id] = {&Movie.Characters[c.Index], false, {}};
            break;
        case TSwfCommand::Free:
            // Objects already placed keep their character pointer; only later placements by this
            // id find nothing.
            Dictionary.erase(c.Id);
            break;
        case TSwfCommand::Background: // the frames are painted on the colour the caller gives
            break;
        case TSwfCommand::Place:
            Place(Movie.Places[c.Index], list, nesting);
            break;
        case TSwfCommand::Remove: {
            auto it = list.find(c.Id);
            if (it != list.end())
                Remove(list, it);
            break;
        }
        }
    }
}

void TSwfPlayerState::Place(const TSwfPlace &p, TSwfDisplayList &list, int nesting)
{
    auto it = list.find(p.Depth);
    const bool exists = it != list.end();
    // A move at an empty depth is ignored, while a plain place at an occupied depth removes the
    // old object and its children first.
    if (p.Move && !exists)
        return; // nothing there to change
    if (!p.Move && exists) {
        Remove(list, it);
        it = list.end();
    }
    if (it == list.end()) {
        // The limit applies only when an object is created, never when one is changed.
        if (Objects >= MaxObjects) {
            Damaged = true;
            return;
        }
        ++Objects;
        it = list.emplace(p.Depth, TSwfObject()).first;
    }
    TSwfObject &o = it->second;
    if (p.HasCharacter) {
        auto d = Dictionary.find(p.CharacterId);
        // An unknown id leaves the object with no character, and the renderer skips it.
        const TSwfCharacter *c = d == Dictionary.end() ? nullptr : d->second.Character;
        // A move that names the same character keeps the instance and its sprite frame; a new
        // place or another character builds it again.
        if (c != o.Character || !p.Move) {
            Drop(o);
            o.Character = c;
            o.CharacterId = p.CharacterId;
            Instantiate(o, nesting);
        }
    }
    // Fields the place leaves out keep their earlier values, or the defaults of a new object.
    if (p.HasMatrix)
        o.Matrix = p.Matrix;
    if (p.HasCxform)
        o.Cxform = p.Cxform;
    if (p.HasRatio)
        o.Ratio = p.Ratio;
    if (p.HasClipDepth)
        o.ClipDepth = p.ClipDepth;
}

void TSwfPlayerState::Instantiate(TSwfObject &o, int nesting)
{
    const auto *sprite = std::get_if<TSwfSpriteDef>(o.Character);
    const auto *button = std::get_if<TSwfButtonDef>(o.Character);
    // Only sprites and buttons get child lists; past the nesting or sprite limits the object stays
    // without children.
    if ((!sprite && !button) || nesting >= MaxNesting || Sprites >= MaxSprites)
        return;
    ++Sprites;
    o.Sprite = std::make_unique<TSwfSpriteState>();
    if (sprite) {
        o.Sprite->Timeline = &sprite->Timeline;
        // A new sprite shows its frame 0 at once.
        RunFrame(sprite->Timeline, 0, o.Sprite->Objects, nesting + 1);
    } else {
        // Each part of the up state counts as a command; parts past the allowance are not placed.
        for (const TSwfPlace &p : button->Up)
            if (++Commands <= CommandsAllowed)
                Place(p, o.Sprite->Objects, nesting + 1);
    }
}

void TSwfPlayerState::AdvanceSprites(TSwfDisplayList &list, int nesting)
{
    for (auto &[depth, o] : list) {
        TSwfSpriteState *s = o.Sprite.get();
        if (!s)
            continue;
        // Children advance before their parent runs its own frame, and they advance even when the
        // parent has a single frame or is a button without a timeline.
        AdvanceSprites(s->Objects, nesting + 1);
        if (!s->Timeline || s->Timeline->FrameCount() <= 1)
            continue;
        // Example: with 3 frames the sprite goes 0, 1, 2, then back to 0.
        s->Frame = (s->Frame + 1) % s->Timeline->FrameCount();
        if (s->Frame == 0) // a sprite loops by starting its list again
            for (auto it = s->Objects.begin(); it != s->Objects.end();)
                Remove(s->Objects, it++);
        RunFrame(*s->Timeline, s->Frame, s->Objects, nesting + 1);
    }
}

void TSwfPlayerState::Drop(TSwfObject &o)
{
    if (!o.Sprite)
        return;
    // Children go through Remove so that Objects and Sprites fall for the whole subtree.
    for (auto it = o.Sprite->Objects.begin(); it != o.Sprite->Objects.end();)
        Remove(o.Sprite->Objects, it++);
    o.Sprite.reset();
    --Sprites;
}

void TSwfPlayerState::Remove(TSwfDisplayList &list, TSwfDisplayList::iterator it)
{
    // Dropping before erasing counts down the object's children; the decrement below matches the
    // increment in Place.
    Drop(it->second);
    list.erase(it);
    --Objects;
}

TSwfPlayer::TSwfPlayer() = default;
TSwfPlayer::~TSwfPlayer() = default;

bool TSwfPlayer::Open(const QString &path)
{
    // Closing first means a failure leaves the player closed, with only the error set.
    Close();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = CannotRead;
        return false;
    }
    // The size is checked before reading, so an oversized file is never loaded; a short read
    // counts as unreadable.
    if (file.size() > qint64(SwfMaxFileLength)) {
        m_error = TooLarge;
        return false;
    }
    const QByteArray data = file.readAll();
    if (data.size() != file.size()) {
        m_error = CannotRead;
        return false;
    }
    return OpenData(data);
}

bool TSwfPlayer::OpenData(const QByteArray &data)
{
    Close();
    // The state is built aside and installed only on success, so a failed read leaves the player
    // closed.
    auto state = std::make_unique<TSwfPlayerState>();
    switch (ReadSwfMovie(data, state->Movie)) {
    case TSwfMovie::NoError:
        break;
    case TSwfMovie::CannotRead:
        m_error = CannotRead;
        return false;
    case TSwfMovie::NotFlash:
        m_error = NotFlash;
        return false;
    case TSwfMovie::BadHeader:
        m_error = BadHeader;
        return false;
    case TSwfMovie::TooLarge:
        m_error = TooLarge;
        return false;
    }
    state->Damaged = state->Movie.Damaged;
    // The pass allowance is sized from the length of the file's bytes.
    state->Pass = TSwfPass(size_t(data.size()));
    m_state = std::move(state);
    m_error = NoError;
    // Frame goes from -1 to 0, so an open player shows frame 0.
    m_state->Advance();
    return true;
}

void TSwfPlayer::Close()
{
    m_state.reset();
    m_error = NoError;
}

bool TSwfPlayer::IsOpen() const
{
    return bool(m_state);
}
bool TSwfPlayer::Damaged() const
{
    return m_state && m_state->Damaged;
}

int TSwfPlayer::StageWidth() const
{
    // The stage is in twips, 20 to a pixel: 11000 twips give 550 pixels, and a negative size gives
    // 0.
    return m_state ? int(std::max<int64_t>(0, m_state->Movie.Stage.Width() / 20)) : 0;
}
int TSwfPlayer::StageHeight() const
{
    return m_state ? int(std::max<int64_t>(0, m_state->Movie.Stage.Height() / 20)) : 0;
}
float TSwfPlayer::FrameRate() const
{
    return m_state ? m_state->Movie.FrameRate : 0;
}
int TSwfPlayer::HeaderFrameCount() const
{
    return m_state ? m_state->Movie.HeaderFrameCount : 0;
}
int TSwfPlayer::FrameCount() const
{
    return m_state ? m_state->FrameCount() : 0;
}

int TSwfPlayer::FrameInterval() const
{
    // Example: 24 frames a second gives lround(41.67) = 42 ms, and a rate of 0 plays at 12, giving
    // 83 ms.
    return m_state ? std::max(1, int(std::lround(1000.0 / PlayingRate(m_state->Movie.FrameRate)))) : 0;
}

int TSwfPlayer::CurrentFrame() const
{
    return m_state ? m_state->Frame : -1;
}

bool TSwfPlayer::GotoFrame(int frame)
{
    if (!m_state || frame < 0 || frame >= m_state->FrameCount())
        return false;
    // Going back resets to frame -1 and replays from frame 0; the current frame itself needs no
    // steps.
    if (frame < m_state->Frame)
        m_state->Reset();
    while (m_state->Frame < frame)
        m_state->Advance();
    return true;
}

void TSwfPlayer::NextFrame()
{
    if (m_state)
        GotoFrame(m_state->Frame + 1 < m_state->FrameCount() ? m_state->Frame + 1 : 0);
}

void TSwfPlayer::Paint(TBitmap24 &target, uint32_t color) const
{
    if (target.IsEmpty())
        return;
    if (!m_state) {
        target.Fill(color);
        return;
    }
    TSwfPlayerState &s = *m_state;
    const int w = target.Width(), h = target.Height();
    if (s.Work.size() != QSize(w, h))
        s.Work = QImage(w, h, QImage::Format_RGB32);
    // The colour's low byte is red, then green, then blue.
    s.Work.fill(QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    const TSwfRect &stage = s.Movie.Stage;
    s.Drawn = {};
    // A stage without area paints only the colour and leaves Drawn empty.
    if (stage.Width() > 0 && stage.Height() > 0) {
        // The stage fitted into whole pixels, centred, so that its edges and unscaled bitmaps
        // fall on pixel boundaries.
        const double fit = std::min(double(w) / double(stage.Width()), double(h) / double(stage.Height()));
        // Example: a 400x300 target and an 11000x8000 twip stage give fit = 0.03636, sw = 400, sh
        // = 291, x0 = 0, y0 = 4.
        const int sw = std::clamp(int(std::lround(stage.Width() * fit)), 1, w);
        const int sh = std::clamp(int(std::lround(stage.Height() * fit)), 1, h);
        const int x0 = (w - sw) / 2, y0 = (h - sh) / 2;
        const QTransform toStage =
            QTransform::fromTranslate(-stage.XMin, -stage.YMin) *
            QTransform::fromScale(double(sw) / double(stage.Width()), double(sh) / double(stage.Height())) *
            QTransform::fromTranslate(x0, y0);
        // The view shares the Work image's pixels from (x0, y0), so the matrix given to the
        // renderer is shifted back by -x0, -y0; fit * 20 is image pixels per stage pixel.
        QImage view(s.Work.scanLine(y0) + x0 * 4, sw, sh, s.Work.bytesPerLine(), QImage::Format_RGB32);
        const TSwfWork allowed = s.Pass.StartDrawing(s.Frame);
        TSwfWork allowance = allowed;
        TSwfRenderer(s.Movie, s.Dictionary, s.Damaged)
            .Draw(view, s.Root, toStage * QTransform::fromTranslate(-x0, -y0), fit * 20, allowance);
        s.Pass.EndDrawing(allowance);
        // The renderer subtracts from the allowance what it spends, so the difference is the work
        // this frame drew.
        s.Drawn = {allowed.Edges - allowance.Edges, allowed.Areas - allowance.Areas};
    }
    // Work holds 0xffRRGGBB pixels, and each target pixel gets them as blue, green, red bytes.
    for (int y = 0; y < h; ++y) {
        const QRgb *in = reinterpret_cast<const QRgb *>(s.Work.constScanLine(y));
        uint8_t *out = target.Row(y);
        for (int x = 0; x < w; ++x) {
            out[x * 3] = uint8_t(qBlue(in[x]));
            out[x * 3 + 1] = uint8_t(qGreen(in[x]));
            out[x * 3 + 2] = uint8_t(qRed(in[x]));
        }
    }
}

TSwfWork TSwfPlayer::FrameWork() const
{
    return m_state ? m_state->Drawn : TSwfWork();
}

bool TSwfPlayer::Render(int frame, TBitmap24 &target, uint32_t color)
{
    // An out-of-range frame fails without painting.
    if (!GotoFrame(frame))
        return false;
    Paint(target, color);
    return true;
}
