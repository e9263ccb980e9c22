#include "tools/demo/DemoPlayTexts.h"

#include "tools/demo/DemoLayoutKit.h"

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
            // Tips: the heading, then one of the tips below it.
            {5034, "Tip:"},
        };
        static const char* const tips[] = {
            "Click the ground to walk there; hold W or the up arrow to walk on.",
            "T switches between walking and running; E runs on by itself.",
            "C sits down and stands up again.",
            "Hold the right mouse button and move the mouse to look around.",
            "The mouse wheel zooms the camera; F9 changes the camera.",
            "Z picks the nearest foe as your target; R attacks it.",
            "B picks the nearest person to talk to; a right click on them talks.",
            "Click a target again to attack it.",
            "The number keys use the skills and items on the hot-key bar.",
            "K opens the skill tree: drag a skill onto the hot-key bar to use it by its key.",
            "I opens your items: drag a weapon or a piece of clothing onto its place to wear it.",
            "A right click on an item in your bag uses it or puts it on.",
            "A felled monster may leave loot: a right click on its body opens it.",
            "The Merchant near the start buys and sells: a right click talks to traders.",
            "The Smith mends worn equipment for gold: choose Repair in the Smith's menu.",
            "Enter opens the chat line; Enter again says what you typed.",
            "Start a chat line with @ and a name to whisper to that person.",
            "Start a chat line with # to speak to your party, $ to your clan, ! to shout.",
            "Lines that start with / are commands; the command list (H) shows them all.",
            "Rowan answers whispers: ask for a party, a clan or a trade.",
            "The party bars show your party's members and their HP.",
            "The Status button shows your character, your friends and your clan.",
            "The hunting helper hunts, drinks potions and loots for you; start it from its button.",
            "The rankings button shows the best of your nation.",
            "The drop finder tells which monsters leave which items.",
            "The Warp keeper sends you to other places.",
            "The Class master promotes you once you are strong enough.",
            "The wooden gate leads into the indoor zone; its gate leads back out.",
            "The events window shows what happens today and lets you take part.",
            "Skill points come with each level: spend them in the skill tree.",
            "Your hot keys are kept for each character from one game to the next.",
            "The window's close button opens the menu that leads back to your characters.",
            "Alt with the window's close button quits at once.",
        };
        int number = 5001;
        for (const char* tip : tips)
            t.emplace(number++, tip);
        return t;
    }();
    return texts;
}

} // namespace demo
