#include "tools/demo/DemoPlayTexts.h"

#include "tools/demo/DemoLayoutKit.h"

#include <iterator>

namespace demo {

const std::map<int, std::string>& PlayTexts()
{
    static const std::map<int, std::string> texts = [] {
        std::map<int, std::string> t = {
            // The own character's bars.
            {3007, "You gained {} experience."},
            {3008, "You lost {} experience."},
            {3009, "You lost {} HP."},
            {3010, "You recovered {} HP."},
            {3011, "You recovered {} MP."},
            {3012, "You used {} MP."},
            {3013, "You recovered {} SP."},
            {3014, "You used {} SP."},
            // Blows and casts: the blocked target's name, or the name of the cast that was cut short.
            {3015, "{} was interrupted."},
            {3016, "{} took {} damage."},
            {3017, "{} recovered {} HP."},
            // The face of the speech balloons.
            {2201, layout_kit::kFace},
            // Tips. Play shows the heading and then one of 33 tips, picked at random every 20 s while the
            // own character is below level 12. The heading is empty and so are most of the 33 (an empty
            // line shows nothing): a tip comes every minute and a half or so, and what it says counts.
            {5034, ""},
        };
        // The message window breaks its lines at any character: they are broken by hand between words.
        static const char* const tips[] = {
            "Tip: to talk to someone, click them, then\nright-click them while you stand close by.",
            "Tip: Z picks the nearest monster as your\ntarget; R or a click on it attacks it.",
            "Tip: a right-click on a felled monster's body\nopens its loot; click an item to take it.",
            "Tip: I opens your bag. A right-click on\nsomething to wear puts it on; on a potion,\n"
            "it puts the potion on the hot-key bar, and\nits number key drinks it.",
            "Tip: the Smith, behind you as you arrive,\nmends worn equipment; the Merchant\n"
            "before you buys and sells.",
            "Tip: Enter opens the chat line; start a line\nwith @ and a name to whisper.",
            "Tip: F10 shows the help again. The\nwindow's close button leads back to your\ncharacters.",
        };
        for (int number = 5001; number <= 5033; ++number)
            t.emplace(number, "");
        int number = 5001;
        for (const char* tip : tips) {
            t[number] = tip;
            number += 33 / int(std::size(tips)); // spread out, so that no run of numbers holds them all
        }
        return t;
    }();
    return texts;
}

} // namespace demo
