// Warlock class record: defaults first, then the class's skill list in its fixed order.
export const WARLOCK = {
  name: "Warlock",
  description:
    "A pact-bound caster who pays in blood and pain for dark power and commands the servants of the Evenfall.",
  defaultStartingSkills: ["Shadowbolt", "Summon Evenfall Imp"],
  skills: [
    {
      id: "warlock_shadowbolt",
      name: "Shadowbolt",
      className: "Warlock",
      description:
        "Use your Movement to target a nonadjacent enemy and make a CHA test. On a success, deal Chaos damage equal to the roll result. On a critical, you may spend 1 Focus to leave the target Corrupted as well. While this skill is exhausted, you may spend 1 Focus to recharge it.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "warlock_summon_evenfall_imp",
      name: "Summon Evenfall Imp",
      className: "Warlock",
      description:
        "Use your Action to call an Evenfall Imp to your side; it serves you until it is destroyed or dismissed. The Imp has HP equal to your total level, attacks for 2 in melee or 2 Fire damage at range, sees in the dark and is immune to Fire. Twice per summoning it can grant resistance to Fire damage.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "warlock_binding_will",
      name: "Binding will",
      className: "Warlock",
      description:
        "Make a CHA test as you lock eyes with a creature within 6 spaces. On a success it is Dominated: on its next activation it moves and acts as you command.",
      typeTags: ["Rest", "Spell"],
      origin: "Class",
    },
    {
      id: "warlock_bleed",
      name: "Bleed",
      className: "Warlock",
      description:
        "Make a CHA test against a living creature within 6 spaces. On a success its wounds tear open and it starts Bleeding.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "warlock_blood_funnel",
      name: "Blood funnel",
      className: "Warlock",
      description:
        "Choose one of your active Evenfall servants and make a CHA test. On a success, the servant recovers HP equal to the roll result, up to its maximum, and you lose as many HP as it recovered unless the test was a critical.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "warlock_blood_link",
      name: "Blood link",
      className: "Warlock",
      description:
        "Use this skill to bind your blood to one of your active Evenfall servants. While the link lasts, whenever you take damage you may have the linked servant suffer it instead, as True damage.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "warlock_bloodstone",
      name: "Bloodstone",
      className: "Warlock",
      description:
        "Use this skill to crystallise a drop of your blood into a Bloodstone. Whoever consumes it heals 1d6 + your CHA HP. You can keep only one Bloodstone at a time: making a new one destroys the old.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "warlock_blood_tap",
      name: "Blood tap",
      className: "Warlock",
      description:
        "Pay in blood for power: suffer 1d6 True damage and recharge one of your other exhausted skills of your choice.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "warlock_corruption",
      name: "Corruption",
      className: "Warlock",
      description:
        "Make a CHA test against a creature within 6 spaces. On a success, the darkness of your pact seeps into it and it becomes Corrupted.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "warlock_enervation",
      name: "Enervation",
      className: "Warlock",
      description:
        "Make a CHA test against a living creature within 6 spaces. On a success, you drain the strength from its limbs and it becomes Weakened.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "warlock_enslave_evenfall_dweller",
      name: "Enslave Evenfall dweller",
      className: "Warlock",
      description:
        "Make a CHA test against a demon, devil or other creature of the Evenfall within 6 spaces. On a success it bows to your will and obeys your commands until your next long rest, or until you or your allies harm it.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "warlock_fear",
      name: "Fear",
      className: "Warlock",
      description:
        "Make a CHA test against a creature within 6 spaces that can see you. On a success it is Frightened; on a critical it is Panicked instead.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "warlock_firebolt",
      name: "Firebolt",
      className: "Warlock",
      description:
        "Use your Movement to target a nonadjacent enemy and make a CHA test. On a success, deal Fire damage equal to the roll result. On a critical, you may spend 1 Focus to set the target Burning as well. While this skill is exhausted, you may spend 1 Focus to recharge it.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "warlock_hunger_for_life",
      name: "Hunger for life",
      className: "Warlock",
      description:
        "Each time you or one of your Evenfall servants slays a living creature, you feed on its passing and recover 1 HP.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "warlock_leathery_skin",
      name: "Leathery skin",
      className: "Warlock",
      description:
        "Use this skill to harden your skin into a dark, leathery hide. Until the effect is dismissed, your Defense is at least 1.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "warlock_masochism",
      name: "Masochism",
      className: "Warlock",
      description:
        "Turn pain into power: take 1d6 True damage, recover 1d6 Focus (up to your maximum) and become Pained.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "warlock_mortal_coil",
      name: "Mortal coil",
      className: "Warlock",
      description:
        "Tear the life from a living creature within 6 spaces: roll 1d6 + 1. The target takes that much True damage and you heal the same number of HP.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "warlock_poison_cloud",
      name: "Poison cloud",
      className: "Warlock",
      description:
        "Use your Action to conjure a cloud of foul vapour 3 spaces across within 6 spaces. Every creature inside takes 1d6 Chaos damage and becomes Poisoned.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "warlock_sacrifice",
      name: "Sacrifice",
      className: "Warlock",
      description:
        "Spend 1 Focus to sacrifice one of your active Evenfall servants and take its power for yourself until the boon is dismissed or replaced by another sacrifice. Imp: Firebolt deals +1 damage and you are immune to Fire damage; Hound: you gain Darkvision and Magesight; Succubus: Shadowbolt deals +1 damage and you are immune to Chaos damage; Voidlord: Defense 2; Nightmare: Movement 10.",
      typeTags: ["Focus"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "warlock_sadism",
      name: "Sadism",
      className: "Warlock",
      description:
        "You feed on the suffering of others. When you or your servants wound an enemy within 6 spaces, you may make a CHA test; on a success you recover 1 Focus.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "warlock_shadowfire_blast",
      name: "Shadowfire blast",
      className: "Warlock",
      description:
        "Use your Action to hurl a blast of black flame at a nonadjacent enemy and make a CHA test. On a success, deal Chaos/Fire damage equal to the roll result. On a critical, you may spend 1 Focus to set the target Burning as well.",
      typeTags: ["Rest", "Spell"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "warlock_shadowsting",
      name: "Shadowsting",
      className: "Warlock",
      description:
        "Spend 1 Focus to fling a needle of shadow at a creature within 6 spaces. It takes 1d6 Chaos damage.",
      typeTags: ["Focus"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "warlock_siphon_blood",
      name: "Siphon blood",
      className: "Warlock",
      description:
        "Spend 1 Focus to draw the blood out of a living creature within 6 spaces: you make a CHA test, and on a success it takes True damage equal to the roll result and you heal the same number of HP.",
      typeTags: ["Focus", "Spell"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "warlock_soulstone",
      name: "Soulstone",
      className: "Warlock",
      description:
        "Use this skill to bind a sliver of a chosen creature's soul into a Soulstone bearing its name. Only that creature can consume it, and only at 0 HP or less: it then pulls its bearer back from the brink of death. Making a new Soulstone destroys your old one.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "warlock_summon_evenfall_hound",
      name: "Summon Evenfall Hound",
      className: "Warlock",
      description:
        "Use your Action to call an Evenfall Hound to your side; it serves you until it is destroyed or dismissed. The Hound has HP equal to your total level + 4, bites for 3 damage and has Darkvision and Magesight. Twice per summoning it can devour a magical effect as the Wizard's Disenchant (TN 4).",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "warlock_summon_evenfall_nightmare",
      name: "Summon Evenfall Nightmare",
      className: "Warlock",
      description:
        "Use your Action to call an Evenfall Nightmare, a large burning steed that serves you until it is destroyed or dismissed. It has HP equal to your total level + 2, attacks for 2 damage, moves 10 spaces, can be ridden, sees in the dark and is immune to Fire. Five times per summoning it can use the Fighter's Combo.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "warlock_summon_evenfall_succubus",
      name: "Summon Evenfall Succubus",
      className: "Warlock",
      description:
        "Use your Action to call an Evenfall Succubus to your side; it serves you until it is destroyed or dismissed. It has HP equal to your total level + 2, attacks for 3 damage and sees in the dark. Twice per summoning it can take wing and become Flying, and twice it can beguile a creature as the Wizard's Charm (TN 4).",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "warlock_summon_evenfall_voidlord",
      name: "Summon Evenfall Voidlord",
      className: "Warlock",
      description:
        "Use your Action to call an Evenfall Voidlord, a hulking non-living guardian that serves you until it is destroyed or dismissed. It has HP equal to your total level + 10, attacks for 2 Silver damage and sees in the dark. At will it can call out enemies as the Fighter's Challenge (TN 4).",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "warlock_tendrils_of_darkness",
      name: "Tendrils of darkness",
      className: "Warlock",
      description:
        "Make a CHA test as black tendrils burst from the ground at a point within 6 spaces. On a success, every enemy within 2 spaces of that point is Entangled.",
      typeTags: ["Fail", "Spell"],
      origin: "Class",
    },
    {
      id: "warlock_wreath_of_the_evenfall",
      name: "Wreath of the Evenfall",
      className: "Warlock",
      description:
        "Wreathe yourself in the cold fire of the Evenfall at the price of 1 damage to yourself. Until the effect is dismissed, any creature that hits you with a melee attack takes 1 True damage.",
      typeTags: ["Rest"],
      origin: "Class",
    },
  ],
};
