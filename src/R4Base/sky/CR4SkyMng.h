#pragma once
// The sky of an outdoor zone: the sky objects (band, stars, moon, sun, clouds), the colours of the
// three scene lights, rain and snow with their looping sounds, and the game clock that drives them.
// The clock runs ten times faster than real time (a day of 86400 game seconds lasts 2 h 24 min); the
// sky file's day events, sorted by time, start a fade of one sky value each as the clock passes them.
// A weather change adds a temporary list of events that fades toward a rainy or snowy look and back.
//
// Sky file (little-endian, no header; a string is an int32 length and that many bytes): the sun, glow
// and flare texture names, six cloud texture names, the moon's phase atlas, int32 event count, then per
// event: string name, int32 type, int32 time, int32 value1, int32 value2, float32 duration.
#include "R4Base/base/CR4BaseFileAccess.h"
#include "R4Base/math/__Vector3.h"
#include "R4Base/sky/__SkyEvent.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

class CR4Sky;
class CR4Moon;
class CR4Sun;
class CR4Cloud;
class CR4Star;
class CR4ColorChange;
class CR4GERain;
class CR4GESnow;
class CR4SndObj;

class CR4SkyMng : public CR4BaseFileAccess {
public:
    static constexpr std::uint32_t SecondsPerDay = 86400;
    enum Weather : std::uint8_t { WEATHER_CLEAR = 1, WEATHER_RAIN = 2, WEATHER_SNOW = 3 };
    static constexpr std::uint32_t RainSoundId = 201;
    static constexpr std::uint32_t SnowSoundId = 200;

    CR4SkyMng();
    ~CR4SkyMng() override;

    // Empties everything: sky objects, light fades, both event lists, rain, snow and their sounds; clear
    // weather.
    void Release() override;
    // Reads the sky file and (re)builds the sky objects; always true. Ends at 10:00.
    bool Load(File& file) override;

    // Once a frame: the clock and its events, the sky objects' fades, the weather grid and effects.
    void Tick();
    // Horizon band, stars, moon, sun and clouds, centred on the eye.
    void RenderSky();
    // Rain and snow at the nine weather cells.
    void RenderWeather();

    // Date and time from the server: the moon's phase follows the date.
    void SetGameTime(int year, int month, int day, int hour, int minute);
    // Jumps the clock and brings every sky value to what the events prescribe for that moment.
    void SetTime(std::uint32_t seconds);
    // 1 clear, 2 rain, 3 snow, with a strength in percent. Rain and snow start only from clear.
    void SetWeather(std::uint8_t kind, int percent);

    std::uint32_t GetSkyColour() const;
    std::uint32_t GetFogColour() const;
    std::uint32_t GetLightDiffuse(int i) const;
    std::uint32_t GetLightAmbient(int i) const;
    std::uint32_t GetCloud1Colour() const;
    std::uint32_t GetCloud2Colour() const;
    // Radians: 0 at 06:00 on the eastern horizon, pi / 2 at noon. 0 without a sun.
    float GetSunAngle() const;

    // The nearest event of a type before position `start`, searching backwards cyclically; -1 for none.
    int FindPrevEvent(int type, int start) const;
    // The first position from the current index (from 0 past midnight) whose time is not before
    // seconds + realSeconds x 10; at most the last position.
    int FindEventIndexAfter(std::uint32_t seconds, float realSeconds) const;
    // Game seconds of the day now.
    std::uint32_t Now() const;

    CR4Sky* Sky() const { return m_pSky.get(); }
    CR4Moon* Moon() const { return m_pMoon.get(); }
    CR4Sun* Sun() const { return m_pSun.get(); }
    CR4Cloud* Cloud() const { return m_pCloud.get(); }
    CR4Star* Stars() const { return m_pStars.get(); }
    CR4GERain* Rain() const { return m_pRain.get(); }
    CR4GESnow* Snow() const { return m_pSnow.get(); }
    const std::vector<__SkyEvent>& Events() const { return m_Events; }
    const std::vector<__SkyEvent>& WeatherEvents() const { return m_WeatherEvents; }
    int EventIndex() const { return m_iEventIndex; }
    std::uint8_t WeatherKind() const { return m_byWeather; }
    float WeatherCellSize() const { return m_fWeatherCellSize; }
    const std::array<__Vector3, 9>& WeatherPositions() const { return m_WeatherPositions; }
    int Year() const { return m_iYear; }
    int Month() const { return m_iMonth; }
    int Day() const { return m_iDay; }
    int FixedHour() const { return m_iFixedHour; }
    // From the zone's row: when above 0 the sun and moon stand at this hour whatever the clock says.
    void SetFixedHour(int hour) { m_iFixedHour = hour; }
    CR4SndObj* RainSound() const { return m_pRainSound; }
    CR4SndObj* SnowSound() const { return m_pSnowSound; }
    // Deletes the rain and snow sounds (leaving play does).
    void DeleteWeatherSounds();

private:
    void ApplyEvent(const __SkyEvent& e, float left, float done, bool complete);
    void ApplyEventAt(const __SkyEvent& e, std::uint32_t now);
    void SetAngles(std::uint32_t seconds);
    void StartWeatherEffect(bool rain, float strength);
    void FillClearEvents(std::uint32_t now);
    void FillWeatherEvents(std::uint32_t now, int percent);
    void TickWeather();

    std::unique_ptr<CR4Sky> m_pSky;
    std::unique_ptr<CR4Moon> m_pMoon;
    std::unique_ptr<CR4Sun> m_pSun;
    std::unique_ptr<CR4Cloud> m_pCloud;
    std::unique_ptr<CR4Star> m_pStars;
    std::array<std::unique_ptr<CR4ColorChange>, 3> m_LightDiffuse;
    std::array<std::unique_ptr<CR4ColorChange>, 3> m_LightAmbient;
    std::vector<__SkyEvent> m_Events;
    int m_iEventIndex = 0;
    std::vector<__SkyEvent> m_WeatherEvents;
    int m_iWeatherEventIndex = 0;
    std::uint32_t m_dwBaseTick = 0;
    std::uint32_t m_dwBaseSeconds = 0;
    std::uint8_t m_byWeather = WEATHER_CLEAR;
    int m_iYear = 0, m_iMonth = 0, m_iDay = 0;
    int m_iFixedHour = 0;
    float m_fWeatherCellSize = 0.0f;
    int m_iWeatherCellX = 0, m_iWeatherCellZ = 0;
    std::array<__Vector3, 9> m_WeatherPositions{};
    std::unique_ptr<CR4GERain> m_pRain;
    std::unique_ptr<CR4GESnow> m_pSnow;
    CR4SndObj* m_pRainSound = nullptr;
    CR4SndObj* m_pSnowSound = nullptr;
};
