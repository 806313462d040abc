// Tinker class record. Every "… Functions" skill unlocks the gadget functions tied to its id.
export const TINKER = {
  name: "Tinker",
  description:
    "An inventor who fights with self-built gadgets and a loyal clockwork Mechling, always one idea ahead of the problem.",
  defaultStartingSkills: ["Gadgeteer", "Mechling Companion"],
  skills: [
    {
      id: "tinker_gadgeteer",
      name: "Gadgeteer",
      className: "Tinker",
      description:
        "You design and build gadgets: worn or deployable devices that carry the gadget functions you have unlocked with your other Tinker skills. You start with the Gunblade guardian, whose Tinker's weapon, Luminescence and Light folding armor every Gadgeteer knows, and you can build a new gadget or rework the functions of one you own during a rest.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_mechling",
      name: "Mechling Companion",
      className: "Tinker",
      description:
        "You have built a Mechling, a wolf-sized clockwork companion that follows your commands. It has 4 + your Tinker level HP, attacks in melee for 2 damage and is fully repaired after a long rest; you can improve it with upgrades.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_anti_annoyance",
      name: "Anti-annoyance Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions that spare you life's petty torments: the Repellent field, whose whine drives insects, vermin and swarms away, and the Pest zapper, which lets you rest undisturbed in swamps and jungles.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_anti_magic",
      name: "Anti-magic Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions against hostile magic: the Spell dampener, which weakens a spell aimed at you, and the Rune scanner, which twitches when enchantments, magical traps or lingering spells are near.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_area",
      name: "Area Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions that strike everything around you at once with True damage: the Shrapnel burst, a ring of spinning blades, and the Shockwave plate, which also knocks nearby creatures Prone.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_defensive",
      name: "Defensive Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions that protect you: the Folding shield, which springs open on your arm from a deployed gadget, and Reinforced plating, which raises the Defense the gadget gives you.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_elemental_acid",
      name: "Acid Functions",
      className: "Tinker",
      description:
        "Unlocks the acid gadget functions: the Acid jet, which sprays a nonadjacent creature with Acid damage and can leave it Corroding, and the Corrosive weapon, which turns a gadget's attacks to Normal/Acid damage.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_elemental_cold",
      name: "Cold Functions",
      className: "Tinker",
      description:
        "Unlocks the cold gadget functions: the Froster, which blasts a nonadjacent creature with Cold damage and can leave it Blocked, and the Freezing weapon, which turns a gadget's attacks to Normal/Cold damage.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_elemental_fire",
      name: "Fire Functions",
      className: "Tinker",
      description:
        "Unlocks the fire gadget functions: the Flamethrower, which scorches a nonadjacent creature with Fire damage and can leave it Burning, and the Flaming weapon, which turns a gadget's attacks to Normal/Fire damage.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_elemental_lightning",
      name: "Lightning Functions",
      className: "Tinker",
      description:
        "Unlocks the lightning gadget functions: the Electrojolt, which strikes a nonadjacent creature with Lightning damage and can leave it Shocked, and the Shocking weapon, which turns a gadget's attacks to Normal/Lightning damage.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_emotionductive",
      name: "Emotionductive Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions that broadcast feelings into other minds: the Panic emitter leaves a creature Frightened, the N-rage pulse makes it Enraged and the Confidence wave leaves it Charmed.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_evasive",
      name: "Evasive Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions that carry you out of harm's way: the Jetpack, which lets you fly for a price in Focus, and Spring heels, which turn your Movement into long leaps and soften your falls.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_impairing",
      name: "Impairing Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions that hamper your enemies: Quick-setting glue, which leaves a creature Entangled, and the Bola launcher, which knocks it Prone.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_life_saving",
      name: "Life-saving Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions that keep you alive: the Antidote injector and the Serum injector, which cure you the moment you become Poisoned or Sickened, and the Life sparker, which jolts you back to 1 HP when you would start Dying.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_logistics",
      name: "Logistics Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions for life on the road: Compact storage, whose folding compartments carry ten items as if they weighed nothing, and the Field kitchen, which feeds the whole party and purifies its water.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_lumberjack",
      name: "Lumberjack Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions built for cutting: the Chainsaw arm, which deals Normal damage to anything it bites, and the Tree feller, which brings down a tree or a wooden door in moments.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_mad_genius",
      name: "Mad-genius Functions",
      className: "Tinker",
      description:
        "Unlocks wildly experimental gadget functions: the Unstable core, which blasts everything around you, yourself included, with True damage, and the Improbability engine, which lets you reroll a die. It also gives you the Recharge skill for powering your spent gadgets back up.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_magnetic",
      name: "Magnetic Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions that pull and push metal: Magnetic grip, which lets you walk on metal walls and keeps your weapon in your hand, and the Magnet pulse, which tears a metal weapon or shield from an enemy's grip.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_mine",
      name: "Mine Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions that lay traps of Fire: the Explosive mine, which bursts when a creature steps on it or when you trigger it, and the Tripwire mine, which also knocks its victim Prone.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_optical",
      name: "Optical Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions built from lenses and mirrors: the Mist image, which projects decoy copies of you that draw attacks away, and the Telescopic lens, which lets you see clearly up to a mile away.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_perception",
      name: "Perception Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions that sharpen your senses: Night goggles, which give you Darkvision, and the Echo sounder, which maps rooms and moving creatures through darkness, smoke and fog.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_portal",
      name: "Portal Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions that fold space: the Blink gate, a pair of linked portals anyone can step through, and the Pocket portal, which stores one chest-sized object in folded space.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_power",
      name: "Power Functions",
      className: "Tinker",
      description:
        "Unlocks heavy gadget functions driven by furnaces and pistons: the Plasma cutter and the Power hammer, which deal Silver/Fire damage and break through locks, chains and doors.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_special_ops",
      name: "Special-ops Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions for covert missions: the Lock breaker, which opens ordinary mechanical locks, and the Gas grenade, which leaves creatures near its landing point Sickened.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_sneaky",
      name: "Sneaky Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions that help you go unseen and unheard: Silent gears, which muffle every sound you make, the Chameleon cloak, which makes you Invisible while you stay still, and the Whisper drill, which quietly bores spy holes and opens simple locks.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_sound",
      name: "Sound Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions that shape sound: the Thunder horn, whose blast leaves creatures Deafened, and the Voice box, which records and replays sounds or throws your voice.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_tricky",
      name: "Tricky Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions full of surprises: the Clockwork decoy, which walks off looking and sounding like you, the Spring trap, which leaves the first creature to step into it Blocked, and the Smoke puff, which hides you and your allies in a thick cloud.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_turbine",
      name: "Turbine Functions",
      className: "Tinker",
      description:
        "Unlocks gadget functions driven by spinning rotors: the Gust fan, which blows out flames, clears smoke and gas and pushes small creatures back, and the Hover rotor, which makes you Levitating.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_utility",
      name: "Utility Functions",
      className: "Tinker",
      description:
        "Unlocks handy everyday gadget functions: the Multitool for repairing and opening mechanisms, the Rope launcher for reaching high places, and the Pocket forge for mending weapons, shields and armor during a rest.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "tinker_wonder",
      name: "Wonder Functions",
      className: "Tinker",
      description:
        "Unlocks your strangest inventions: the Wonder box, which releases something different and unpredictable every time it is opened, and the Marvellous music box, whose tune keeps animals from attacking you and your allies.",
      typeTags: ["Passive"],
      origin: "Class",
    },
  ],
};
