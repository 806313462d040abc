// Wizard class record: defaults first, then the class's skill list in its fixed order.
export const WIZARD = {
  name: "Wizard",
  description:
    "A scholar of the arcane who shapes raw magic into bolts, wards and illusions through study and a sharp intellect.",
  defaultStartingSkills: ["Arcane knowledge", "Magic dart"],
  skills: [
    {
      id: "wizard_arcane_knowledge",
      name: "Arcane knowledge",
      className: "Wizard",
      description:
        "Years of study have taught you the ways of magic. When you identify a spell, a magic item, a rune or a magical creature, or recall lore about the arcane, you make an INT test; on a success you know what you are dealing with.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "wizard_magic_dart",
      name: "Magic dart",
      className: "Wizard",
      description:
        "Use your Movement to fire a dart of pure force at a nonadjacent enemy and make an INT test. On a success, deal True damage equal to the roll result. While this skill is exhausted, you may spend 1 Focus to recharge it.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "wizard_acid_arrow",
      name: "Acid arrow",
      className: "Wizard",
      description:
        "Use your Action to loose an arrow of hissing acid at a nonadjacent enemy and make an INT test. On a success, deal Acid damage equal to the roll result, and the target is Corroding.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "wizard_blink",
      name: "Blink",
      className: "Wizard",
      description:
        "Make an INT test to vanish and reappear in an empty space you can see within 6 spaces. This does not use your Movement, and no enemy you leave behind gets a free attack against you.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "wizard_cautious",
      name: "Cautious",
      className: "Wizard",
      description:
        "You have learned to keep yourself out of harm's way: your maximum HP increases by your INT.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "wizard_concentrate",
      name: "Concentrate",
      className: "Wizard",
      description:
        "Take a moment to collect your thoughts. Either recover 1 Focus and recharge one of your other exhausted Wizard skills, or recover 2 Focus.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "wizard_control_undead",
      name: "Control undead",
      className: "Wizard",
      description:
        "Spend 1 Focus to seize the will of a mindless undead creature within 6 spaces, such as a skeleton or a zombie. Until the end of its next activation it obeys your commands and cannot attack you or your allies.",
      typeTags: ["Focus"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "wizard_charm",
      name: "Charm",
      className: "Wizard",
      description:
        "Make an INT test to weave a glamour over a creature within 6 spaces. On a success it is Charmed and regards you as a trusted friend.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "wizard_create_undead",
      name: "Create undead",
      className: "Wizard",
      description:
        "Use this skill on a corpse to raise it as your undead servant: a Skeleton (4 HP, attacks for 2 in melee or at range) or a Zombie (6 HP, attacks for 3 in melee). Both see in the dark. While more than one undead follows you, your maximum Focus drops by 1 for each one beyond the first.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "wizard_disenchant",
      name: "Disenchant",
      className: "Wizard",
      description:
        "Make an INT test to unravel a spell, curse or magical Condition on a creature or object within 6 spaces. On a success, that effect ends.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "wizard_dragons_breath",
      name: "Dragon's breath",
      className: "Wizard",
      description:
        "Use your Action to breathe a cone of Acid, Cold, Fire or Lightning (your choice) 3 spaces long and make an INT test. On a success, every creature in the cone takes damage of that type equal to the roll result.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "wizard_drain_life",
      name: "Drain life",
      className: "Wizard",
      description:
        "Spend 1 Focus to pull the life out of a living creature within 6 spaces: you make an INT test, and on a success it takes True damage equal to the roll result.",
      typeTags: ["Focus", "Spell"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "wizard_elemental_bolt",
      name: "Elemental bolt",
      className: "Wizard",
      description:
        "Spend 1 Focus and use your Movement to target a nonadjacent enemy and make an INT test. On a success, deal Acid, Cold, Fire or Lightning damage (your choice) equal to the roll result.",
      typeTags: ["Focus", "Spell"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "wizard_elemental_volley",
      name: "Elemental volley",
      className: "Wizard",
      description:
        "Use your Action to loose three elemental missiles of Acid, Cold, Fire or Lightning (your choice), split as you like among enemies within 10 spaces. Each missile that strikes deals 1d6 damage of that type.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "wizard_elixir",
      name: "Elixir",
      className: "Wizard",
      description:
        "Use this skill to brew a Wizard's Elixir. Whoever drinks it recovers 1 Focus, and when it is drunk you also recharge one of your exhausted skills. You can keep only one Elixir at a time: brewing a new one replaces the old.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "wizard_fireball",
      name: "Fireball",
      className: "Wizard",
      description:
        "Use your Action to hurl a ball of flame that bursts at a point within 10 spaces, and make an INT test. On a success, every creature within 1 space of that point takes Fire damage equal to the roll result.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "wizard_grease",
      name: "Grease",
      className: "Wizard",
      description:
        "Make an INT test to coat the ground in slick grease around a point within 6 spaces. On a success, every creature within 1 space of that point falls Prone.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "wizard_haste",
      name: "Haste",
      className: "Wizard",
      description:
        "Use your Action to quicken yourself or your allies within 6 spaces, up to a number of targets equal to your INT. Each target is Hasted.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "wizard_illusion",
      name: "Illusion",
      className: "Wizard",
      description:
        "Spend 1 Focus to conjure a silent illusion of an object, a creature or a sound within 10 spaces. It lasts while you keep your attention on it, and anyone who touches it knows it is false.",
      typeTags: ["Focus"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "wizard_invisibility",
      name: "Invisibility",
      className: "Wizard",
      description:
        "Use this skill to bend light around yourself: you become Invisible until you attack or cast a spell.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "wizard_light",
      name: "Light",
      className: "Wizard",
      description:
        "Make an INT test to call up a light: on a success either an object you touch sheds bright light like a torch, or a creature within 6 spaces becomes Luminescent. While this skill is exhausted, you may spend 1 Focus to recharge it.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "wizard_magic_armor",
      name: "Magic armor",
      className: "Wizard",
      description:
        "Use your Action to weave a shell of force around yourself and make an INT test. On a success, your magic armor gives you Defense equal to the roll result, and any creature whose melee attack you stop with your Defense roll takes 1 True damage. While this skill is exhausted, you may spend 1 Focus to recharge it.",
      typeTags: ["Rest", "Spell"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "wizard_magic_ravage",
      name: "Magic ravage",
      className: "Wizard",
      description:
        "Pour raw power into your magic: until the end of your activation, your Wizard spells deal +2 damage on a success, but you become Fatigued afterwards.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "wizard_magic_shield",
      name: "Magic shield",
      className: "Wizard",
      description:
        "When an attack or spell is aimed at you or an adjacent ally, you make an INT test. On a success, a shimmering shield catches the blow and it deals no damage.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "wizard_magic_sight",
      name: "Magic sight",
      className: "Wizard",
      description:
        "Spend Focus to enchant your eyes: 1 Focus grants you Darkvision or Magesight, and 2 Focus grants you Truesight.",
      typeTags: ["Focus"],
      origin: "Class",
    },
    {
      id: "wizard_magic_weapon",
      name: "Magic weapon",
      className: "Wizard",
      description:
        "Spend Focus to enchant a weapon you touch: for 1 Focus its attacks deal Silver damage, or for 2 Focus Silver/Acid, Silver/Cold, Silver/Fire or Silver/Lightning damage, until the end of the fight.",
      typeTags: ["Focus"],
      origin: "Class",
    },
    {
      id: "wizard_petrify",
      name: "Petrify",
      className: "Wizard",
      description:
        "Make an INT test against a creature within 6 spaces. On a success its flesh hardens into stone and it is Petrified.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "wizard_resistance_to_damage",
      name: "Resistance to damage",
      className: "Wizard",
      description:
        "Spend 1 Focus to ward yourself against Acid, Cold, Chaos, Fire or Lightning (your choice): you are Resistant to Damage of that type.",
      typeTags: ["Focus", "Spell"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "wizard_sleep",
      name: "Sleep",
      className: "Wizard",
      description:
        "Make an INT test against a living creature within 6 spaces. On a success it falls Sleeping until it takes damage or someone shakes it awake.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "wizard_slow",
      name: "Slow",
      className: "Wizard",
      description:
        "Use your Action to weigh down time around your enemies: up to a number of creatures equal to your INT within 6 spaces are Slowed.",
      typeTags: ["Rest"],
      origin: "Class",
    },
  ],
};
