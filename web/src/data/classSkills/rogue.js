// Rogue class record: defaults first, then the class's skill list in its fixed order.
export const ROGUE = {
  name: "Rogue",
  description:
    "A quick, quiet opportunist who wins with stealth, tricks and precise strikes rather than brute strength.",
  defaultStartingSkills: ["Duelist", "Sneak attack"],
  skills: [
    {
      id: "rogue_duelist",
      name: "Duelist",
      className: "Rogue",
      description:
        "While you wield a single one-handed melee weapon and keep your other hand free, you may attack with DEX instead of STR. When an adjacent enemy attacks you, you may spend 1 Focus to make a DEX test: on a success you sidestep and the attack misses you.",
      typeTags: ["Passive", "Focus"],
      origin: "Class",
    },
    {
      id: "rogue_sneak_attack",
      name: "Sneak attack",
      className: "Rogue",
      description:
        "Your attacks against an enemy that is Surprised, Flanked or unaware of you deal +1 damage, or +2 damage on a critical.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "rogue_acrobat",
      name: "Acrobat",
      className: "Rogue",
      description:
        "You climb, leap and tumble with ease: climbing costs you no extra Movement, you can jump across gaps of up to 3 spaces, and a fall of up to 3 spaces deals you no damage and never leaves you Prone.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "rogue_ambidexterity",
      name: "Ambidexterity",
      className: "Rogue",
      description:
        "You fight equally well with either hand. When you hold a light one-handed weapon in your offhand, each of your melee attacks may be followed by a second attack with it against the same or another adjacent enemy, rolled just like your main-hand attack.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "rogue_canny_fighting",
      name: "Canny fighting",
      className: "Rogue",
      description:
        "You fight smart rather than strong: you may use DEX instead of STR for melee attacks with light weapons such as daggers, rapiers and shortswords, and for any attack against an enemy larger than you.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "rogue_deadly_barrage",
      name: "Deadly barrage",
      className: "Rogue",
      description:
        "Use your Action to loose a flurry of shots or thrown blades: make one ranged attack against each of up to three different enemies within range. If any of these attacks fails, this skill is exhausted.",
      typeTags: ["Fail"],
      origin: "Class",
    },
    {
      id: "rogue_deft_hands",
      name: "Deft hands",
      className: "Rogue",
      description:
        "Your fingers are quick and sure. When you pick a pocket, palm a small object, swap one item for another or plant something on a person unseen, you make a DEX test; on a success nobody notices.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "rogue_dodge",
      name: "Dodge",
      className: "Rogue",
      description:
        "While you wear no armor and suffer no Harmful Condition, your Defense is half your DEX, rounded down, whenever that is better than the Defense your gear gives you.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "rogue_elusive",
      name: "Elusive",
      className: "Rogue",
      description:
        "You are hard to pin down: you can never become Flanked, and moving away from adjacent enemies never gives them a free attack against you.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "rogue_escapism",
      name: "Escapism",
      className: "Rogue",
      description:
        "Use your Action to wriggle out of ropes, manacles, a net or a grapple without any test. This ends the Entangled Condition on you, and you may then use your Movement as normal.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "rogue_evasion",
      name: "Evasion",
      className: "Rogue",
      description:
        "When an explosion, a breath, a trap or any other area effect would harm you, use this skill to throw yourself clear: you take no damage and suffer none of its Conditions, and you may move up to 2 spaces out of the area.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "rogue_feint",
      name: "Feint",
      className: "Rogue",
      description:
        "Use your Action to draw an adjacent enemy's guard with a false move, then make a melee attack against it: the enemy cannot make a Defense roll against this attack. If the attack fails, this skill is exhausted.",
      typeTags: ["Fail"],
      origin: "Class",
    },
    {
      id: "rogue_hound",
      name: "Hound",
      className: "Rogue",
      description:
        "You are a tireless tracker and investigator. When you follow a trail, search a scene for clues or hunt down a person in a town, you make an INT test; on a success you learn where your quarry went or what happened here.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "rogue_lockpicking",
      name: "Lockpicking",
      className: "Rogue",
      description:
        "With a set of picks in hand, you make a DEX test to open a lock or disarm a mechanical trap. On a failure the lock holds or the trap stays armed, and this skill is exhausted.",
      typeTags: ["Fail"],
      origin: "Class",
    },
    {
      id: "rogue_lucky",
      name: "Lucky",
      className: "Rogue",
      description:
        "Fortune smiles on you. Right after any die you roll for a test, an attack or a Defense roll, use this skill to reroll that die and keep the new result.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "rogue_nimble",
      name: "Nimble",
      className: "Rogue",
      description:
        "Spend 1 Focus during your activation to move up to 6 extra spaces, ignoring difficult terrain, or to stand up from Prone without using any Movement.",
      typeTags: ["Focus"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "rogue_phantom_step",
      name: "Phantom step",
      className: "Rogue",
      description:
        "Your steps make no sound and leave no tracks, and you may move through spaces occupied by enemies as easily as through those of your allies.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "rogue_pocket_sand",
      name: "Pocket sand",
      className: "Rogue",
      description:
        "Spend 1 Focus to throw a handful of sand, ash or pepper into the eyes of an adjacent enemy. It is Blinded until the end of its next activation.",
      typeTags: ["Focus"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "rogue_poison",
      name: "Poison",
      className: "Rogue",
      description:
        "Use this skill to brew a batch of poison with one dose per Rogue level; the skill stays exhausted while you carry the batch. Coating a weapon or a dart with a dose takes your Movement, and the next living creature it damages becomes Poisoned. Using the skill again pours out whatever is left and readies it for a fresh batch.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "rogue_reflexes",
      name: "Reflexes",
      className: "Rogue",
      description:
        "You react in a heartbeat: being Surprised never stops you from making Defense rolls or using your Movement.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "rogue_second_chance",
      name: "Second chance",
      className: "Rogue",
      description:
        "When your melee attack fails, use this skill to strike again at once: make a new melee attack against the same target. Once this skill is exhausted, you may spend 1 Focus to recharge it.",
      typeTags: ["Rest"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "rogue_self_sufficient",
      name: "Self-sufficient",
      className: "Rogue",
      description:
        "You always seem to carry what you need. Spend 1 Focus to produce a common, cheap item from your pack, such as a rope, chalk, a candle, a crowbar or a waterskin, as long as it could plausibly fit there.",
      typeTags: ["Focus"],
      origin: "Class",
      focusCost: 1,
    },
    {
      id: "rogue_smoke_bomb",
      name: "Smoke bomb",
      className: "Rogue",
      description:
        "Use your Action to hurl a smoke bomb at a point within 6 spaces. A thick cloud 3 spaces across blocks all sight until the end of your next activation: creatures inside are Blinded, and nobody can see into or through it.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "rogue_sneaky",
      name: "Sneaky",
      className: "Rogue",
      description:
        "When you try to move unseen or unheard, or to hide in shadows or a crowd, you make a DEX test. On a success you stay unnoticed until you attack or step into plain sight.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "rogue_trained",
      name: "Trained",
      className: "Rogue",
      description:
        "Years of hard training have toughened your body: your maximum HP increases by your DEX.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "rogue_trapmaker",
      name: "Trapmaker",
      className: "Rogue",
      description:
        "Given a few minutes and some rope, wire or scrap, you hide a trap in an adjacent space and make an INT test. On a success, the first enemy to enter that space is Entangled and falls Prone; on a failure the trap is a dud and this skill is exhausted.",
      typeTags: ["Fail"],
      origin: "Class",
    },
    {
      id: "rogue_underworld",
      name: "Underworld",
      className: "Rogue",
      description:
        "You know how the criminal world works. In any town you can find a fence, a smuggler or an informer; to strike a deal with them or get information out of them, you make a CHA test.",
      typeTags: ["Passive"],
      origin: "Class",
    },
    {
      id: "rogue_vanish",
      name: "Vanish",
      className: "Rogue",
      description:
        "Use your Movement to slip out of sight and make a DEX test. On a success you become Invisible until the end of your next activation or until you attack.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "rogue_versatile",
      name: "Versatile",
      className: "Rogue",
      description:
        "You can always find another way. Use this skill to recharge one of your other exhausted Rogue skills.",
      typeTags: ["Rest"],
      origin: "Class",
    },
    {
      id: "rogue_weak_point",
      name: "Weak point",
      className: "Rogue",
      description:
        "Spend 1 Focus before you attack an enemy you have watched for at least one full activation: you strike a gap in its guard, and it cannot make a Defense roll against that attack.",
      typeTags: ["Focus"],
      origin: "Class",
      focusCost: 1,
    },
  ],
};
