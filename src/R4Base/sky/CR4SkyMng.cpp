/*
 * Drives the sky from a clock that runs ten game seconds per real second. Load reads a list of
 * timed events, and SetTime rebuilds the look for a given moment from the events before it. From
 * then on Tick plays the events that fall due, which start fades in the sky, sun, moon, clouds,
 * stars and lights, and advances those fades by the frame time. SetWeather adds a second, short
 * event list on the same clock and starts rain or snow, which is drawn on a 3 x 3 grid of cells
 * around the camera.
 */
#include "R4Base/sky/CR4SkyMng.h"

#include "R4Base/audio/CR4SndMgr.h"
#include "R4Base/audio/CR4SndObj.h"
#include "R4Base/engine/EngineGlobals.h"
#include "R4Base/files/File.h"
#include "R4Base/camera/__CameraData.h"
#include "R4Base/log/Clock.h"
#include "R4Base/math/R4Random.h"
#include "R4Base/sky/CR4Cloud.h"
#include "R4Base/sky/CR4GERain.h"
#include "R4Base/sky/CR4GESnow.h"
#include "R4Base/sky/CR4Moon.h"
#include "R4Base/sky/CR4Sky.h"
#include "R4Base/sky/CR4Star.h"
#include "R4Base/sky/CR4Sun.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr float kDegree = 0.017453292f;
// Camera cells are clamped to a million either way, so this value can't equal one.
constexpr int kNoCell = INT_MIN; // the first weather-grid update always places the cells

// A string of the sky file: int32 length, then the bytes. A length of 0 or below, or one the file cannot
// hold, gives an empty string (the rest of the file then reads as missing).
std::string ReadString(File& file)
{
    std::int32_t length = 0;
    std::int64_t got = 0;
    if (!file.Read(&length, sizeof length, &got) || got != sizeof length || length <= 0)
        return {};
    // With a bad length the start of the next field is unknown, so jump to the end rather than
    // read the middle of a string as numbers.
    if (length > file.Remaining()) {
        file.Seek(0, FILE_END_ORIGIN);
        return {};
    }
    std::string s(static_cast<std::size_t>(length), ' ');
    file.Read(s.data(), length);
    return s;
}

// A short read leaves `out` as it was, so the caller's initial value serves as the default.
template <typename T>
void ReadField(File& file, T& out)
{
    T value;
    std::int64_t got = 0;
    if (file.Read(&value, sizeof value, &got) && got == sizeof value)
        out = value;
}

// trunc(v) of a float that may be anything, held inside the int range.
std::int64_t Whole(float v)
{
    // Written as a negated test so that NaN lands here too and gives 0; values from -1e9 down give
    // -1e9.
    if (!(v > -1.0e9f))
        return v > 0 ? 1000000000 : (v == v ? -1000000000 : 0);
    return static_cast<std::int64_t>(std::fmin(v, 1.0e9f));
}

// Each RGB channel scaled by factor (as trunc(c / 255 x factor x 255)), alpha 255.
std::uint32_t Scale(std::uint32_t argb, float factor)
{
    // 101 at factor 0.5 is 50.5 and becomes 50. The clamp keeps a factor above 1 from spilling
    // into the next channel.
    std::uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const float c = float((argb >> shift) & 0xFF) / 255.0f * factor * 255.0f;
        out |= std::uint32_t(std::clamp<std::int64_t>(Whole(c), 0, 255)) << shift;
    }
    return out;
}

// Day events of these types are held back while the weather is not clear; other types still run.
bool IsLookType(int type) { return type == 0 || type == 1 || (type >= 4 && type <= 9); }

} // namespace

CR4SkyMng::CR4SkyMng()
{
    m_iWeatherCellX = m_iWeatherCellZ = kNoCell;
    m_dwBaseTick = GetTickMilliseconds();
}

CR4SkyMng::~CR4SkyMng()
{
    Release();
    m_fWeatherCellSize = 0.0f;
    m_iWeatherCellX = m_iWeatherCellZ = -1;
}

// The sound manager deletes the objects, so the pointers are cleared here and a second call does
// nothing.
void CR4SkyMng::DeleteWeatherSounds()
{
    if (m_pRainSound)
        SndMgr.DeleteSound(m_pRainSound);
    if (m_pSnowSound)
        SndMgr.DeleteSound(m_pSnowSound);
    m_pRainSound = m_pSnowSound = nullptr;
}

// Drops the sky's parts, both event lists and the weather. The clock, the calendar and the weather
// grid are left alone.
void CR4SkyMng::Release()
{
    m_szFileName.clear();
    m_pSky.reset();
    m_pMoon.reset();
    m_pSun.reset();
    m_pCloud.reset();
    m_pStars.reset();
    for (auto& f : m_LightDiffuse)
        f.reset();
    for (auto& f : m_LightAmbient)
        f.reset();
    m_Events.clear();
    m_WeatherEvents.clear();
    m_iEventIndex = m_iWeatherEventIndex = 0;
    m_byWeather = WEATHER_CLEAR;
    m_pRain.reset();
    m_pSnow.reset();
    DeleteWeatherSounds();
}

// The reads follow the file's layout and can't be reordered: three sun names, the cloud names, the
// moon name, then the event count and the events. Parts that already exist are released and filled
// again rather than replaced. A truncated file still returns true, with empty names and fewer
// events.
bool CR4SkyMng::Load(File& file)
{
    std::string sun[3];
    for (std::string& s : sun)
        s = ReadString(file);
    std::array<std::string, CR4Cloud::Textures> clouds;
    for (std::string& s : clouds)
        s = ReadString(file);
    const std::string moon = ReadString(file);

    if (!m_pSky)
        m_pSky = std::make_unique<CR4Sky>();
    m_pSky->Release();
    // Release resets the colours but doesn't repaint the band, and this call also sets the band's
    // alpha.
    m_pSky->SetBandFromFog();

    if (!m_pStars)
        m_pStars = std::make_unique<CR4Star>();
    m_pStars->Release();
    m_pStars->Place();

    if (!m_pSun)
        m_pSun = std::make_unique<CR4Sun>();
    m_pSun->Release();
    static constexpr float kSunSizes[3] = {0.1f, 0.25f, 0.13f};
    for (int k = 0; k < CR4Sun::Parts; ++k)
        m_pSun->SetPart(k, sun[k], kSunSizes[k]);

    if (!m_pCloud)
        m_pCloud = std::make_unique<CR4Cloud>();
    m_pCloud->Release();
    m_pCloud->SetTextureNames(clouds);

    if (!m_pMoon)
        m_pMoon = std::make_unique<CR4Moon>();
    m_pMoon->Release();
    m_pMoon->LoadTexture(moon);
    m_pMoon->SetSize(0.2f);
    // Release put the phase number back to 0 without touching the quad; this picks row 1, column 4
    // of the atlas.
    m_pMoon->SetPhase(10);

    for (auto* fades : {&m_LightDiffuse, &m_LightAmbient})
        for (auto& f : *fades)
            if (!f)
                f = std::make_unique<CR4ColorChange>();

    m_Events.clear();
    std::int32_t count = 0;
    ReadField(file, count);
    // An event takes at least 24 bytes: a file cannot hold more than that allows.
    m_Events.reserve(static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, file.Remaining() / 24 + 1)));
    // The second condition stops a count larger than the file from adding empty events without
    // end. The 24 bytes are six 4-byte fields, with an empty name.
    for (std::int32_t i = 0; i < count && file.Remaining() > 0; ++i) {
        __SkyEvent& e = m_Events.emplace_back();
        e.name = ReadString(file);
        ReadField(file, e.type);
        ReadField(file, e.time);
        ReadField(file, e.value1);
        ReadField(file, e.value2);
        ReadField(file, e.duration);
    }
    // SetTime and Tick both walk the list in time order. The stable sort keeps events of equal
    // time in file order, so the later one in the file still wins.
    std::stable_sort(m_Events.begin(), m_Events.end(), CompareSkyEventTime);
    // Starts at 10:00. This has to come after the sort, as it searches the list and applies the
    // look of that hour.
    SetTime(36000);
    return true;
}

// 5000 ms after the base tick adds 50 game seconds. The unsigned subtraction survives a wrap of
// the tick counter. The result may run past the end of the day until Tick takes the day off.
std::uint32_t CR4SkyMng::Now() const
{
    const std::uint32_t elapsed = GetTickMilliseconds() - m_dwBaseTick;
    return m_dwBaseSeconds + static_cast<std::uint32_t>(static_cast<double>(elapsed) * 10.0 * 0.001);
}

// The offsets differ by 180 degrees, so the sun and the moon stay opposite each other. At half a
// day the sun gets 180 + 270 = 450 degrees, a quarter turn past a full one.
void CR4SkyMng::SetAngles(std::uint32_t seconds)
{
    const float degrees = float(seconds) / float(SecondsPerDay) * 360.0f;
    if (m_pSun)
        m_pSun->SetAngle((degrees + 270.0f) * kDegree);
    if (m_pMoon)
        m_pMoon->SetAngle((degrees + 90.0f) * kDegree);
}

// `left` is the real seconds still to run and `done` the finished share from 0 to 1; `complete`
// overrides both with the end state. What value1 and value2 mean depends on the type: often a
// colour in value1, but also a star count, texture numbers, or a size in thousandths.
void CR4SkyMng::ApplyEvent(const __SkyEvent& e, float left, float done, bool complete)
{
    const float d = e.duration;
    if (complete) {
        left = 0.0f;
        done = 1.0f;
    }
    auto fade = [&](CR4ColorChange* c, std::uint32_t target) {
        if (!c)
            return;
        // The fade is set up with its full length first and then moved to the share already done,
        // so an event picked up late joins in the middle.
        c->ChangeColor(target, d);
        c->SetProgress(done);
    };
    const auto v1 = static_cast<std::uint32_t>(e.value1), v2 = static_cast<std::uint32_t>(e.value2);
    switch (e.type) {
    case SKYEVT_SKY: fade(m_pSky ? &m_pSky->SkyColor() : nullptr, v1); break;
    case SKYEVT_FOG: fade(m_pSky ? &m_pSky->FogColor() : nullptr, v1); break;
    case SKYEVT_CLOUD1_COLOR: fade(m_pCloud ? &m_pCloud->Color1() : nullptr, v1); break;
    case SKYEVT_CLOUD2_COLOR: fade(m_pCloud ? &m_pCloud->Color2() : nullptr, v1); break;
    case SKYEVT_STAR_COUNT: {
        if (!m_pStars)
            break;
        const int target = std::clamp(e.value1, 0, CR4Star::MaxStars);
        // The time left is shared among the stars still to change: 10 s and 100 stars give 0.1 s.
        // The test for an equal count keeps the divisor from being 0.
        if (!(left > 0.0f))
            m_pStars->SetCount(target);
        else if (target != m_pStars->VisibleCount())
            m_pStars->StepToward(target, left / float(std::abs(target - m_pStars->VisibleCount())));
        break;
    }
    case SKYEVT_MOON_PHASE:
        // A relative step, unlike the other events: applying it twice moves the moon twice.
        if (m_pMoon)
            m_pMoon->SetPhase(m_pMoon->Phase() + 1);
        break;
    case SKYEVT_SUN:
    case SKYEVT_GLOW:
    case SKYEVT_FLARE: {
        if (!m_pSun)
            break;
        // The type's distance from SKYEVT_SUN is the part index, so the sun, glow and flare types
        // must stay consecutive and in the order of the parts.
        __SunPart& part = m_pSun->Part(e.type - SKYEVT_SUN);
        fade(&part.color, v1);
        part.size.ChangeDelta(float(v2) / 1000.0f, d);
        part.size.SetProgress(done);
        break;
    }
    case SKYEVT_CLOUD_TEXTURE:
        if (m_pCloud)
            m_pCloud->SetTextures(e.value1, e.value2, left);
        break;
    case SKYEVT_LIGHT0:
    case SKYEVT_LIGHT1:
    case SKYEVT_LIGHT2: {
        // The three light types must be consecutive as well, because the difference indexes both
        // light arrays.
        const int i = e.type - SKYEVT_LIGHT0;
        fade(m_LightDiffuse[static_cast<std::size_t>(i)].get(), v1);
        fade(m_LightAmbient[static_cast<std::size_t>(i)].get(), v2);
        break;
    }
    default: break; // other types are consumed without effect
    }
}

void CR4SkyMng::ApplyEventAt(const __SkyEvent& e, std::uint32_t now)
{
    // The part of the fade still to run, in real seconds (a game second lasts 0.1 s).
    const float d = e.duration;
    // An event at 1000 lasting 10 s, seen at 1030, is 3 real seconds in: left is 7 and done 0.3.
    // An event time later than `now` wraps the unsigned difference to a huge number, so its fade
    // counts as over.
    const float left = std::fmax(0.0f, d - float(now - static_cast<std::uint32_t>(e.time)) * 0.1f);
    const float done = d > 0.0f ? 1.0f - left / d : 1.0f; // a fade of length 0 is over at once
    ApplyEvent(e, left, done, false);
}

void CR4SkyMng::Tick()
{
    if (!m_Events.empty()) {
        std::uint32_t now = Now();
        if (now > SecondsPerDay) {
            m_iEventIndex = 0;
            // A game second is 100 ms, so the base moves on by the real time that the rest of the
            // day took: 600 game seconds are 60000 ms. Together with the zeroed base seconds this
            // lets Now() carry on without a jump.
            m_dwBaseTick += (SecondsPerDay - m_dwBaseSeconds) * 100;
            m_dwBaseSeconds = 0;
            now -= SecondsPerDay;
            m_iDay += 1;
            if (m_pMoon)
                m_pMoon->SetPhase(m_iMonth * 30 + m_iDay);
            if (m_iDay > 30) {
                m_iDay = 0;
                m_iMonth += 1;
            }
            if (m_iMonth > 12) {
                m_iMonth = 0;
                m_iYear += 1;
            }
        }
        // A fixed hour pins only the angles, and the events still follow the clock. An hour of 0
        // or less means not fixed.
        SetAngles(m_iFixedHour > 0 ? static_cast<std::uint32_t>(m_iFixedHour) * 3600u : now);

        // Strictly before `now`: an event due at exactly this second waits for a later tick.
        // SetTime relies on this, as it leaves an event at its own second for Tick to play.
        while (m_iEventIndex >= 0 && m_iEventIndex < static_cast<int>(m_Events.size()) &&
               static_cast<std::uint32_t>(m_Events[static_cast<std::size_t>(m_iEventIndex)].time) < now) {
            const __SkyEvent& e = m_Events[static_cast<std::size_t>(m_iEventIndex)];
            // During rain and snow the day may not touch sky, fog, sun and clouds.
            if (m_byWeather == WEATHER_CLEAR || !IsLookType(e.type))
                ApplyEventAt(e, now);
            // Held-back events are passed over for good. When the weather clears, FillClearEvents
            // looks up the values they would have set.
            ++m_iEventIndex;
        }
        // These run after the day's events, so in the same tick the weather has the last word on a
        // shared colour.
        if (!m_WeatherEvents.empty()) {
            while (m_iWeatherEventIndex < static_cast<int>(m_WeatherEvents.size()) &&
                   static_cast<std::uint32_t>(m_WeatherEvents[static_cast<std::size_t>(m_iWeatherEventIndex)].time) <
                       now) {
                ApplyEventAt(m_WeatherEvents[static_cast<std::size_t>(m_iWeatherEventIndex)], now);
                ++m_iWeatherEventIndex;
            }
            // Emptied once played, so later ticks skip this block until the weather changes again.
            if (m_iWeatherEventIndex >= static_cast<int>(m_WeatherEvents.size())) {
                m_WeatherEvents.clear();
                m_iWeatherEventIndex = 0;
            }
        }
    }

    // The fades advance after the events, so one started above already moves in this frame. They
    // run in real seconds and go on even with an empty event list.
    const float dt = FrameTime;
    if (m_pSky)
        m_pSky->Tick(dt);
    if (m_pSun)
        m_pSun->Tick(dt);
    if (m_pCloud)
        m_pCloud->Tick(dt);
    if (m_pStars)
        m_pStars->Tick(dt);
    for (int i = 0; i < 3; ++i) {
        if (m_LightDiffuse[static_cast<std::size_t>(i)])
            m_LightDiffuse[static_cast<std::size_t>(i)]->Tick(dt);
        if (m_LightAmbient[static_cast<std::size_t>(i)])
            m_LightAmbient[static_cast<std::size_t>(i)]->Tick(dt);
    }
    TickWeather();
}

// The hour may lie outside the day: 25 becomes 1:00 and -1 becomes 23:00, while the date stays as
// given.
void CR4SkyMng::SetGameTime(int year, int month, int day, int hour, int minute)
{
    m_iYear = year;
    m_iMonth = month;
    m_iDay = day;
    if (m_pMoon)
        m_pMoon->SetPhase(month * 30 + day);
    const std::int64_t seconds = (std::int64_t(hour) * 3600 + std::int64_t(minute) * 60) % SecondsPerDay;
    SetTime(static_cast<std::uint32_t>(seconds < 0 ? seconds + SecondsPerDay : seconds));
}

void CR4SkyMng::SetTime(std::uint32_t seconds)
{
    // The base tick and base seconds form a pair; changing one without the other makes Now() jump.
    m_dwBaseTick = GetTickMilliseconds();
    seconds %= SecondsPerDay;
    m_dwBaseSeconds = seconds;
    SetAngles(seconds);
    if (m_Events.empty())
        return;
    const auto at = std::find_if(m_Events.begin(), m_Events.end(), [seconds](const __SkyEvent& e) {
        return static_cast<std::uint32_t>(e.time) >= seconds;
    });
    // Past the last event the index stays on that event. The search below then starts just before
    // it, and Tick plays it next because its time has passed.
    m_iEventIndex = at == m_Events.end() ? static_cast<int>(m_Events.size()) - 1 : static_cast<int>(at - m_Events.begin());

    // For each type, the latest event before this moment decides what it shows, so the look is
    // rebuilt one type at a time.
    for (int type = SKYEVT_SKY; type <= SKYEVT_LIGHT2; ++type) {
        // Replaying this event would step the moon on instead of setting it.
        if (type == SKYEVT_MOON_PHASE)
            continue;
        const int f = FindPrevEvent(type, m_iEventIndex);
        if (f < 0)
            continue;
        const __SkyEvent& e = m_Events[static_cast<std::size_t>(f)];
        // Durations are real seconds and event times game seconds, hence the factor 10: a 10 s
        // fade from 1000 ends at 1100.
        std::int64_t end = std::int64_t(static_cast<std::uint32_t>(e.time)) + Whole(e.duration * 10.0f);
        if (end > SecondsPerDay)
            end -= SecondsPerDay;
        if (end < std::int64_t(seconds)) {
            ApplyEvent(e, 0.0f, 1.0f, true);
            continue;
        }
        // Still fading at that moment: the event before it first, wholly, then this one part-way.
        const int before = FindPrevEvent(type, f);
        // Gives the part-way fade the starting value it would have had if the clock had run up to
        // here.
        if (before >= 0)
            ApplyEvent(m_Events[static_cast<std::size_t>(before)], 0.0f, 1.0f, true);
        ApplyEventAt(e, seconds);
    }
}

// Walks backwards round the list as a ring, since yesterday's last event still holds this morning.
// With 5 events and start 2 it visits 1, 0, 4, 3, 2, so `start` itself comes last and is found
// when it is the only one of its type. A start of 0 or one out of range begins at the end of the
// list. Returns -1 when the type does not occur.
int CR4SkyMng::FindPrevEvent(int type, int start) const
{
    const int n = static_cast<int>(m_Events.size());
    if (n == 0)
        return -1;
    const bool fromStart = start >= 1 && start <= n;
    for (int i = 1; i <= n; ++i) {
        const int at = fromStart ? (start - i + n) % n : n - i;
        if (m_Events[static_cast<std::size_t>(at)].type == type)
            return at;
    }
    return -1;
}

// Gives the index of the first event at or after a moment some real seconds ahead, for use as the
// start of FindPrevEvent. It gives the last index if none is that late, and -1 for an empty list.
int CR4SkyMng::FindEventIndexAfter(std::uint32_t seconds, float realSeconds) const
{
    const int last = static_cast<int>(m_Events.size()) - 1;
    std::int64_t moment = std::int64_t(seconds) + Whole(realSeconds * 10.0f);
    // Events before the current index have already passed, so the scan can skip them, unless the
    // moment falls in the next day, when it starts again from 0.
    int start = m_iEventIndex;
    if (moment > SecondsPerDay) {
        moment %= SecondsPerDay;
        start = 0;
    }
    if (start < 0)
        return std::min(start, last);
    for (int i = start; i <= last; ++i)
        if (std::int64_t(static_cast<std::uint32_t>(m_Events[static_cast<std::size_t>(i)].time)) >= moment)
            return i;
    return last;
}

std::uint32_t CR4SkyMng::GetSkyColour() const { return m_pSky ? m_pSky->SkyColor().Current() : 0; }
std::uint32_t CR4SkyMng::GetFogColour() const { return m_pSky ? m_pSky->FogColor().Current() : 0; }
std::uint32_t CR4SkyMng::GetCloud1Colour() const { return m_pCloud ? m_pCloud->Color1().Current() : 0; }
std::uint32_t CR4SkyMng::GetCloud2Colour() const { return m_pCloud ? m_pCloud->Color2().Current() : 0; }
float CR4SkyMng::GetSunAngle() const { return m_pSun ? m_pSun->Angle() : 0.0f; }

std::uint32_t CR4SkyMng::GetLightDiffuse(int i) const
{
    // The unsigned cast makes a negative index large, so one comparison covers both ends.
    if (static_cast<unsigned>(i) > 2 || !m_LightDiffuse[static_cast<std::size_t>(i)])
        return 0;
    return m_LightDiffuse[static_cast<std::size_t>(i)]->Current();
}

std::uint32_t CR4SkyMng::GetLightAmbient(int i) const
{
    if (static_cast<unsigned>(i) > 2 || !m_LightAmbient[static_cast<std::size_t>(i)])
        return 0;
    return m_LightAmbient[static_cast<std::size_t>(i)]->Current();
}

// --- weather ---

void CR4SkyMng::SetWeather(std::uint8_t kind, int percent)
{
    const std::uint8_t previous = m_byWeather;
    m_byWeather = kind;
    const std::uint32_t now = Now();
    if (kind == WEATHER_CLEAR) {
        if (previous == WEATHER_CLEAR)
            return;
        // The look fades back through events, and the effects stay alive while they fade out;
        // TickWeather removes them afterwards. The sounds are only told to stop, and their
        // pointers stay until the next start or Release.
        FillClearEvents(now);
        if (m_pRain)
            m_pRain->SetFade(3.0f, false);
        if (m_pSnow)
            m_pSnow->SetFade(3.0f, false);
        if (m_pRainSound)
            m_pRainSound->Stop(5.0f);
        if (m_pSnowSound)
            m_pSnowSound->Stop(5.0f);
        return;
    }
    // Rain or snow starts only out of clear weather.
    if ((kind != WEATHER_RAIN && kind != WEATHER_SNOW) || previous != WEATHER_CLEAR)
        return;
    FillWeatherEvents(now, percent);
    StartWeatherEffect(kind == WEATHER_RAIN, float(percent) / 100.0f);
}

// Brings the look back to what the day would show by now. Weather events still waiting are dropped
// first, so an unfinished darkening can't follow the return.
void CR4SkyMng::FillClearEvents(std::uint32_t now)
{
    m_WeatherEvents.clear();
    m_iWeatherEventIndex = 0;
    static constexpr struct {
        int type;
        const char* label;
    } kBack[] = {{SKYEVT_SUN, "Sun"},      {SKYEVT_FLARE, "Flare"},        {SKYEVT_GLOW, "Glow"},
                 {SKYEVT_SKY, "Sky"},      {SKYEVT_FOG, "Fog"},            {SKYEVT_CLOUD1_COLOR, "Cloud1"},
                 {SKYEVT_CLOUD2_COLOR, "Cloud2"}, {SKYEVT_CLOUD_TEXTURE, "CloudTex"}, {SKYEVT_LIGHT0, "Light0"},
                 {SKYEVT_LIGHT1, "Light1"}, {SKYEVT_LIGHT2, "Light2"}};
    // Looks 10 real seconds, or 100 game seconds, ahead, because the fades below take that long
    // and should end on the values valid then.
    const int after = FindEventIndexAfter(now, 10.0f);
    for (const auto& b : kBack) {
        const int f = FindPrevEvent(b.type, after);
        __SkyEvent e;
        e.name = b.label;
        e.type = b.type;
        e.time = static_cast<std::int32_t>(now);
        e.duration = 10.0f;
        if (f >= 0) {
            e.value1 = m_Events[static_cast<std::size_t>(f)].value1;
            e.value2 = m_Events[static_cast<std::size_t>(f)].value2;
        } else {
            // Used when the day has no event of this type. Read as a colour, -1 is 0xFFFFFFFF,
            // opaque white; 100 is a size of 0.1 for the sun's parts.
            e.value1 = b.type == SKYEVT_CLOUD_TEXTURE ? 0 : -1;
            e.value2 = b.type == SKYEVT_CLOUD_TEXTURE ? 1 : 100;
        }
        m_WeatherEvents.push_back(e);
    }
    std::stable_sort(m_WeatherEvents.begin(), m_WeatherEvents.end(), CompareSkyEventTime);
}

void CR4SkyMng::FillWeatherEvents(std::uint32_t now, int percent)
{
    const float strength = float(percent) / 100.0f;
    // Goes from 0.8 at 0 percent to 0.5 at 100; 50 percent gives 0.65. It scales the sky and cloud
    // colours.
    const float w = float(100 - percent) * 0.3f / 100.0f + 0.5f;
    float r = 1.0f, g = 1.0f, b = 1.0f;
    const int light1 = FindPrevEvent(SKYEVT_LIGHT1, FindEventIndexAfter(now, 10.0f));
    if (light1 >= 0) {
        const auto c = static_cast<std::uint32_t>(m_Events[static_cast<std::size_t>(light1)].value1);
        r = float((c >> 16) & 0xFF) / 255.0f;
        g = float((c >> 8) & 0xFF) / 255.0f;
        b = float(c & 0xFF) / 255.0f;
    }
    // The brighter the day's light, the more it is dimmed: at full strength white light gives 0.2
    // and black gives 1. White at half strength gives 0.6.
    const float dim = 1.0f - (r + g + b) / 3.0f * 0.8f * strength;
    const int k = percent > 80 ? 5 : percent > 60 ? 4 : percent > 40 ? 3 : 2;
    // Sun events carry a size as well as a colour. Passing the current size in thousandths, so
    // 0.25 as 250, keeps it in place while only the colour goes to black.
    auto sunSize = [this](int part) {
        return m_pSun ? static_cast<std::int32_t>(Whole(m_pSun->Part(part).size.Current() * 1000.0f)) : 0;
    };
    auto add = [&](const char* label, int type, std::uint32_t v1, std::uint32_t v2, std::uint32_t time) {
        __SkyEvent e;
        e.name = label;
        e.type = type;
        e.time = static_cast<std::int32_t>(time);
        e.value1 = static_cast<std::int32_t>(v1);
        e.value2 = static_cast<std::int32_t>(v2);
        e.duration = 10.0f;
        m_WeatherEvents.push_back(e);
    };
    m_WeatherEvents.clear();
    m_iWeatherEventIndex = 0;
    // Ten game seconds, one real second. The colours below are read during this call, so they come
    // from the look before the darkening.
    const std::uint32_t later = now + 10;
    add("Sun", SKYEVT_SUN, 0xFF000000u, static_cast<std::uint32_t>(sunSize(0)), later);
    add("Flare", SKYEVT_FLARE, 0xFF000000u, static_cast<std::uint32_t>(sunSize(2)), later);
    add("Glow", SKYEVT_GLOW, 0xFF000000u, static_cast<std::uint32_t>(sunSize(1)), later);
    add("Sky", SKYEVT_SKY, Scale(GetSkyColour(), w), 0, later);
    add("Fog", SKYEVT_FOG, Scale(GetFogColour(), dim), 0, later);
    add("Cloud1Color", SKYEVT_CLOUD1_COLOR, Scale(GetCloud1Colour(), 0.75f * w), 0, later);
    add("Cloud2Color", SKYEVT_CLOUD2_COLOR, Scale(GetCloud2Colour(), 0.5f * w), 0, later);
    // Due at `now`, so the sort moves it ahead of the colour events.
    add("CloudTex", SKYEVT_CLOUD_TEXTURE, static_cast<std::uint32_t>(k), static_cast<std::uint32_t>(k - 1), now);
    static constexpr const char* kLights[3] = {"Light0", "Light1", "Light2"};
    for (int i = 0; i < 3; ++i)
        add(kLights[i], SKYEVT_LIGHT0 + i, Scale(GetLightDiffuse(i), dim), Scale(GetLightAmbient(i), dim), later);
    std::stable_sort(m_WeatherEvents.begin(), m_WeatherEvents.end(), CompareSkyEventTime);
}

// `starting` and `ending` are references to the two sound members, so assigning to `starting`
// below stores the new sound in the right one.
void CR4SkyMng::StartWeatherEffect(bool rain, float strength)
{
    CR4SndObj*& ending = rain ? m_pSnowSound : m_pRainSound;
    CR4SndObj*& starting = rain ? m_pRainSound : m_pSnowSound;
    if (rain && m_pSnow)
        m_pSnow->SetFade(3.0f, false);
    if (!rain && m_pRain)
        m_pRain->SetFade(3.0f, false);
    // Wind across the cells, and the fall: rain fast and straight, snow slow and drifting.
    const float gust = float(50 - R4Rand() % 100) / 50.0f * 3.0f;
    // The same as the box width passed to Create, so neighbouring cells meet without gaps. A size
    // above 0 also switches TickWeather on.
    m_fWeatherCellSize = 20.0f;
    if (rain) {
        if (!m_pRain)
            m_pRain = std::make_unique<CR4GERain>();
        // At strength 1 the rain falls at 18 with size 1; snow below falls at 4 with size 0.2.
        m_pRain->Create(strength * 0.03f, 20.0f, 20.0f, strength * 0.6f + 0.4f, {gust, -(strength * 8.0f + 10.0f), 0.0f},
                        10.0f);
        m_pRain->SetActive(true);
    } else {
        if (!m_pSnow)
            m_pSnow = std::make_unique<CR4GESnow>();
        m_pSnow->Create(strength * 0.03f, 20.0f, 20.0f, strength * 0.1f + 0.1f,
                        {gust + strength * 3.0f, -(2.0f * strength + 2.0f), 0.0f}, 10.0f);
        m_pSnow->SetActive(true);
    }
    if (ending)
        ending->Stop(5.0f);
    // An earlier sound of this kind may still be held after its stop; it has to go before the
    // pointer is overwritten.
    if (starting)
        SndMgr.DeleteSound(starting);
    starting = SndMgr.CreateSoundById(rain ? RainSoundId : SnowSoundId, SOUND_TYPE_3D);
    if (starting) {
        starting->SetMaxVolume(strength * 0.7f);
        starting->Looping(true);
        starting->Play(nullptr, 0.0f, 2.0f);
    }
}

void CR4SkyMng::TickWeather()
{
    // The cell size is what turns the weather grid on; a size of 0 would also divide by zero
    // below.
    if (!(m_fWeatherCellSize > 0.0f))
        return;
    const __Vector3& eye = CurrentCameraData.vEye;
    const auto cx = static_cast<int>(std::clamp<std::int64_t>(Whole(eye.x / m_fWeatherCellSize), -1000000, 1000000));
    const auto cz = static_cast<int>(std::clamp<std::int64_t>(Whole(eye.z / m_fWeatherCellSize), -1000000, 1000000));
    // The nine positions are worked out again only when the camera changes cell. With cells of 20
    // and the eye at x = 30, the cell is 1 and the centres are 10, 30 and 50.
    if (cx != m_iWeatherCellX || cz != m_iWeatherCellZ) {
        m_iWeatherCellX = cx;
        m_iWeatherCellZ = cz;
        for (int j = 0; j < 9; ++j)
            m_WeatherPositions[static_cast<std::size_t>(j)] = {(float(cx + j % 3) - 0.5f) * m_fWeatherCellSize, 0.0f,
                                                               (float(cz + j / 3) - 0.5f) * m_fWeatherCellSize};
    }
    if (m_pRain) {
        m_pRain->Tick(-1.0f);
        // True only after a fade-out, so an effect that is fading in or fully shown is kept.
        if (m_pRain->IsFinished())
            m_pRain.reset();
    }
    if (m_pSnow) {
        m_pSnow->Tick(-1.0f);
        if (m_pSnow->IsFinished())
            m_pSnow.reset();
    }
}

// One simulated box is drawn nine times, once at each cell centre, so the particles are not
// simulated per cell.
void CR4SkyMng::RenderWeather()
{
    for (int i = 0; i < 3; ++i) {
        for (int j : {0, 3, 6}) {
            const __Vector3& at = m_WeatherPositions[static_cast<std::size_t>(i + j)];
            if (m_pRain)
                m_pRain->Render(at);
            if (m_pSnow)
                m_pSnow->Render(at);
        }
    }
}
