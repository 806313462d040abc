// Treasure tables and the generator that walks them. A classic script, loaded before any module,
// so the treasure section finds the tables on window without importing anything.
(function (root) {
  "use strict";

  // ---------------------------------------------------------------------------------------------
  // Chance. Every die, pick and id below goes through this one function.

  function chance() {
    return Math.random();
  }

  function d6() {
    return Math.floor(chance() * 6) + 1;
  }

  function pickIndex(count) {
    return Math.floor(chance() * count);
  }

  function pick(list) {
    return list[pickIndex(list.length)];
  }

  function roll1d6() {
    var value = d6();
    return { value: value, rolls: [value] };
  }

  function roll2d6() {
    var a = d6();
    var b = d6();
    return { value: a + b, sum: a + b, rolls: [a, b] };
  }

  function rollD66() {
    var tens = d6();
    var units = d6();
    return { value: tens * 10 + units, rolls: [tens, units] };
  }

  function randomId(length) {
    var alphabet = "0123456789abcdefghijklmnopqrstuvwxyz";
    var id = "";
    for (var i = 0; i < length; i++) id += alphabet.charAt(pickIndex(36));
    return id;
  }

  // d66 tables are written as lists in row order 11, 12 … 16, 21 … 66.
  function d66Index(value) {
    return (Math.floor(value / 10) - 1) * 6 + (value % 10) - 1;
  }

  function d66Row(list, value) {
    return list[d66Index(value)];
  }

  // ---------------------------------------------------------------------------------------------
  // Table A: item type

  var TABLE_A = { 1: "Wielded", 2: "Worn", 3: "Consumable", 4: "Consumable", 5: "Valuable", 6: "Valuable" };
  var FORCED_TABLE_A = { Wielded: 1, Worn: 2, Consumable: 3, Wondrous: 3, Valuable: 5 };

  // ---------------------------------------------------------------------------------------------
  // Table B: wielded objects (base type, core name, subcategory; rows 11–16 go to Table E)

  function wielded(rows, subcategory, next) {
    return rows.map(function (row) {
      return { baseType: row[0], coreName: row[1], subcategory: subcategory, next: next };
    });
  }

  var TABLE_B = [].concat(
    wielded([["Wand", "Channeler"], ["Rod", "Conduit"], ["Scepter", "Regalia"], ["Lantern", "Beacon"], ["Orb", "Eye"], ["Talisman", "Charm"]], "Wielded", "E"),
    wielded([["Throwing knife", "Shiv"], ["Javelin", "Hurler"], ["Throwing axe", "Splitter"], ["Crossbow", "Boltsplitter"], ["Sling", "Pouch"], ["Bow", "Longbow"]], "Ranged Weapon", "C"),
    wielded([["Dagger", "Fang"], ["Shortsword", "Edge"], ["Sickle", "Reaper\u2019s Hook"], ["Rapier", "Needle"], ["Longsword", "Blade"], ["Axe", "Cleave"],
      ["Scimitar", "Scimitar"], ["Mace", "Hammer"], ["Morning star", "Starmaul"], ["Scourge", "Lash"], ["Flail", "Flail"], ["Warhammer", "Warhammer"]], "One-Handed Melee", "C"),
    wielded([["Spear", "Piercer"], ["Broadsword", "Broadsword"], ["Bastard sword", "Clayblade"], ["Lance", "Lancer"], ["Trident", "Trident"], ["Quarterstaff", "Quarterstaff"]], "One or Two-Handed Melee", "C"),
    wielded([["Greataxe", "Greataxe"], ["Greatsword", "Claymore"], ["Maul", "Maul"], ["Pike/Halberd", "Halberd"], ["Glaive", "Glaive"], ["Scythe", "Reaper"]], "Two-Handed Melee", "C")
  );

  // ---------------------------------------------------------------------------------------------
  // Table C: weapon effects

  var SILVER_WEAPON_EFFECT = "All magical weapons inflict Silver damage.";

  var TABLE_C = [{ effect: "+1 damage on a Success or Critical", suffix: "of the Moon" }].concat(
    [["Acid", "of Erosion"], ["Chaos", "of Blight"], ["Cold", "of Hoarfrost"], ["Fire", "of Scorching"], ["Lightning", "of the Storm"]].map(function (row) {
      return { effect: "Silver/" + row[0] + " dmg for 1 min, 1/day", suffix: row[1] };
    }),
    [
      ["Bleeding", "of Gushing"], ["Blinded", "of Sight\u2019s End"], ["Blocked", "of Restraining"], ["Burning", "of Ashes"], ["Confused", "of Madness"],
      ["Corroding", "of Corrosion"], ["Corrupted", "of Taint"], ["Deafened", "of Deafness"], ["Demented", "of the Fool"], ["Dizzy", "of Shattering"],
      ["Enraged", "of Wrath"], ["Entangled", "of Snagging"], ["Frightened", "of Dread"], ["Insane", "of Lunacy"], ["Intoxicated", "of Inebriation"],
      ["Luminescent", "of False Light"], ["Maimed", "of Crippling"], ["Mute", "of Silence"], ["Pained", "of Agony"], ["Paralyzed", "of Stillness"],
      ["Poisoned", "of Venom"], ["Prone", "of Unbalance"], ["Sickened", "of Pestilence"], ["Sleeping", "of Dreams"], ["Slowed", "of Hindering"],
      ["Starving", "of Hunger"], ["Stunned", "of Bashing"], ["Thirsting", "of Thirst"], ["Weakened", "of Frailty"], ["Wet", "of Drowning"],
    ].map(function (row) {
      var effect = "Inflicts " + row[0] + " on a Critical" + (row[0] === "Maimed" ? " (requires 2 Focus)" : "");
      return { effect: effect, suffix: row[1] };
    })
  );

  // ---------------------------------------------------------------------------------------------
  // Table D: worn objects, and the armour tables D1–D3

  function worn(names, category, coreName, next) {
    return names.map(function (name) {
      var pair = Array.isArray(name) ? name : [name, coreName];
      return { baseType: pair[0], coreName: pair[1], category: category, next: next };
    });
  }

  var TABLE_D = [].concat(
    worn(["Padded armor", "Leather armor", "Hide armor", "Chain shirt", "Scale mail", "Breastplate"], "Light Armor", "Armor", "D1"),
    worn(["Ring mail armor", "Splint armor", "Full plate armor"], "Heavy Armor", "Bulwark", "D2"),
    worn(["Round shield", "Square shield", "Kite shield"], "Shield", "Aegis", "D3"),
    worn([
      ["Robe", "Vestments"], ["Belt", "Sash"], ["Gloves", "Grips"], ["Bracers", "Bracers"], ["Crown", "Crown"], ["Helm", "Helm"],
      ["Circlet", "Circlet"], ["Necklace", "Chain"], ["Headband", "Fillet"], ["Ring", "Band"], ["Earring", "Loop"], ["Bracelet", "Bracelet"],
      ["Sandals", "Sandals"], ["Shoes", "Shoes"], ["Boots", "Greaves"], ["Scarf", "Shroud"], ["Cloak", "Shroud"], ["Mantle", "Shroud"],
      ["Tabard", "Tabard"], ["Brooch", "Brooch"], ["Hat", "Hat"], ["Mask", "Mask"], ["Hairpin", "Hairpin"], ["Girdle", "Girdle"],
    ], "Wearable", "", "E")
  );

  var LUCKY_ESCAPE = "Rolling 1 on a Defense test negates all incoming damage, even if not wielding a shield (1 Focus)";
  var BOTH_RESULTS = "Apply both 10 & 11 results\u2019 effects";

  // Rows are matched by the 2d6 sum; `reroll` rolls again ignoring 8, `both` adds rows 10 and 11.
  var ARMOR_TABLES = {
    D1: {
      name: "Table D1 (Light Armor)",
      trigger: "Armor Extra Roll trigger",
      rows: [
        { from: 2, to: 7, effect: "Nothing", suffix: "" },
        { from: 8, to: 8, effect: "+1 Defense [Defense 3], roll again ignoring this result", suffix: "of Steadfast Guard", reroll: true },
        { from: 9, to: 9, effect: "+1 Defense [Defense 3]", suffix: "of Steadfast Guard" },
        { from: 10, to: 10, effect: "No disadvantage on tests to use spell skills", suffix: "of Spellwoven" },
        { from: 11, to: 11, effect: LUCKY_ESCAPE, suffix: "of Lucky Escape" },
        { from: 12, to: 12, effect: BOTH_RESULTS, suffix: "of Mage\u2019s Fortune", both: true },
      ],
    },
    D2: {
      name: "Table D2 (Heavy Armor)",
      trigger: "Armor Extra Roll trigger",
      rows: [
        { from: 2, to: 7, effect: "Nothing", suffix: "" },
        { from: 8, to: 8, effect: "+1 Defense [Defense 4], roll again ignoring this result", suffix: "of Mighty Bulwark", reroll: true },
        { from: 9, to: 9, effect: "+1 Defense [Defense 4]", suffix: "of Mighty Bulwark" },
        { from: 10, to: 10, effect: "No disadvantage on DEX tests", suffix: "of Nimble Grace" },
        { from: 11, to: 11, effect: LUCKY_ESCAPE, suffix: "of Unbroken Wall" },
        { from: 12, to: 12, effect: BOTH_RESULTS, suffix: "of the Juggernaut", both: true },
      ],
    },
    D3: {
      name: "Table D3 (Shield)",
      trigger: "Shield Extra Roll trigger",
      rows: [
        { from: 2, to: 9, effect: "Nothing", suffix: "" },
        { from: 10, to: 12, effect: "+1 Defense [Defense 2]", suffix: "of Guarding Hand" },
      ],
    },
  };

  // ---------------------------------------------------------------------------------------------
  // Table E: magical prefixes, three sub-tables of 36 rows

  var E1 = [
    ["Titan\u2019s", "+1 STR"], ["Swift", "+1 DEX"], ["Stalwart", "+1 CON"], ["Sage\u2019s", "+1 INT"], ["Seer\u2019s", "+1 WIS"], ["Resplendent", "+1 CHA"],
    ["Vigorous", "+1 HP max"], ["Enduring", "+2 HP max"], ["Unwavering", "+3 HP max"],
    ["Drysoul", "Grants Immunity to the Thirsting Condition"], ["Ironblood", "Grants Immunity to the Weakened Condition"], ["Stormproof", "Grants Immunity to the Wet Condition"],
    ["Fleetfoot", "+1 space with a Movement"], ["Windrunner\u2019s", "+2 spaces with a Movement"], ["Farstrider\u2019s", "Double distance with a Movement 1/day"],
    ["Hastebound", "Extra Action during the Activation 1/day"], ["Snaring", "Impose disadvantage when disengaging 1/day"], ["Shadowstep", "Don\u2019t provoke attacks when disengaging 1/day"],
    ["Stonebark", "Immune to Acid damage for 1 hour 1/day"], ["Sanctified", "Immune to Chaos damage for 1 hour 1/day"], ["Winterborn", "Immune to Cold damage for 1 hour 1/day"],
    ["Ashward", "Immune to Fire damage for 1 hour 1/day"], ["Stormward", "Immune to Lightning damage for 1 hour 1/day"], ["Caustic-guard", "Resistant to Acid damage"],
    ["Warpward", "Resistant to Chaos damage"], ["Frostbound", "Resistant to Cold damage"], ["Flameward", "Resistant to Fire damage"],
    ["Stormbound", "Resistant to Lightning damage"], ["Ironhide", "Defense 1 and considered unarmored"], ["Steelhide", "Defense 2 and considered unarmored"],
    ["Mindweaver\u2019s", "Gain 1 Focus 1/day"], ["Zealous", "Grants Immunity to the Apathetic Condition"], ["Staunch", "Tests to end the Bleeding Condition are rolled normally"],
    ["Hemlock\u2019s", "Advantage on tests to end the Bleeding Condition"], ["Bloodless", "Grants Immunity to the Bleeding Condition"], ["Hallowed", "Grants the Blessed Condition 1/day"],
  ];

  // The three forms a group of prefixes gives for one condition, mildest first.
  function conditionForms(condition) {
    return [
      "Tests to end the " + condition + " Condition are rolled normally",
      "Advantage on tests to end the " + condition + " Condition",
      "Grants Immunity to the " + condition + " Condition",
    ];
  }

  function immunity(condition) {
    return "Grants Immunity to the " + condition + " Condition";
  }

  function group(prefixes, forms) {
    return prefixes.map(function (prefix, i) {
      return [prefix, forms[i]];
    });
  }

  var E2 = [].concat(
    [["Clear-eyed", immunity("Blinded")]],
    group(["Steadfast", "Sure-guard", "Unrestricted"], conditionForms("Blocked")),
    group(["Ash-scarred", "Flame-tested", "Fireproof"], conditionForms("Burning")),
    [["Nightstalker\u2019s", "Grants the Catvision Condition"]],
    group(["Self-willed", "Iron-hearted", "Charmproof"], conditionForms("Charmed")),
    group(["Lucid", "Clear-minded", "Unshaken"], conditionForms("Confused")),
    group(["Acid-scarred", "Steelbound", "Rustproof"], conditionForms("Corroding")),
    group(["Taint-scarred", "Pure-souled", "Untainted"], conditionForms("Corrupted")),
    group(["Steady", "Balance-bound"], conditionForms("Crash")),
    [["Blessed", immunity("Cursed")], ["Deepseer\u2019s", "Grants the Darkvision Condition"], ["Keen-eared", immunity("Deafened")],
      ["Steelmind", immunity("Demented")], ["Steady-footed", immunity("Dizzy")]],
    group(["Self-minded", "Will-bound", "Indomitable"], conditionForms("Dominated")),
    [["Death-touched", "The Dying Condition is treated as the Unconscious Condition"],
      ["Colossus\u2019", "Carry double the weight before becoming Encumbered"],
      ["Berserker\u2019s", "Grants the Enraged Condition 1/day"]],
    group(["Unsnared", "Free-footed", "Unbound"], conditionForms("Entangled"))
  );

  function granted(condition) {
    return "Grants the " + condition + " Condition 1/day";
  }

  function grantedForAnHour(condition) {
    return "Grants the " + condition + " Condition for 1 hour 1/day";
  }

  var E3 = [].concat(
    [["Unassailable", immunity("Flanked")]],
    group(["Resolute", "Brave", "Fearless"], [
      "Tests to end Frightened and Panicked are rolled normally",
      "Advantage on tests to end Frightened and Panicked",
      "Grants Immunity to Frightened and Panicked",
    ]),
    [["Skyborne", granted("Flying")], ["Swiftwind", granted("Hasted")], ["Phantom", granted("Incorporeal")],
      ["Sane", immunity("Insane")], ["Sober", immunity("Intoxicated")], ["Veiled", granted("Invisible")],
      ["Floating", granted("Levitating")], ["Shadowed", immunity("Luminescent")], ["Mage-sighted", grantedForAnHour("Magesight")],
      ["All-Seeing", grantedForAnHour("Truesight")], ["Unscarred", immunity("Maimed")], ["Resonant", immunity("Mute")], ["Stoic", immunity("Pained")]],
    group(["Nerve-steeled", "Unyielding", "Unfaltering"], conditionForms("Paralyzed")),
    [["Stonefree", immunity("Petrified")]],
    group(["Venom-scarred", "Toxin-hardened", "Venomproof"], conditionForms("Poisoned")),
    [["Upright", immunity("Prone")], ["Renewing", granted("Regenerating")], ["Unfazed", immunity("Shocked")]],
    group(["Plague-scarred", "Plague-hardened", "Plagueproof"], conditionForms("Sickened")),
    [["Wakeful", immunity("Sleeping")], ["Unhindered", immunity("Slowed")], ["Everfull", immunity("Starving")],
      ["Unstaggered", immunity("Stunned")], ["Breathless", immunity("Suffocating")], ["Watchful", immunity("Surprised")]]
  );

  var TABLE_E = { E1: E1, E2: E2, E3: E3 };
  var TABLE_E_MAX_PASSES = 5;

  // ---------------------------------------------------------------------------------------------
  // Tables F, G, H: consumables

  var TABLE_F = [
    { from: 11, to: 36, baseType: "Potion", coreName: "Draught" },
    { from: 41, to: 43, baseType: "Ointment", coreName: "Unguent" },
    { from: 44, to: 46, baseType: "Inhaled powder", coreName: "Dust" },
    { from: 51, to: 53, baseType: "Imbued food", coreName: "Feast" },
    { from: 54, to: 56, baseType: "Imbued beverage", coreName: "Elixir" },
    { from: 61, to: 66, baseType: "Not a consumable (Wondrous Item)", coreName: "Wondrous Item", wondrous: true },
  ];

  var CONSUMABLE_EFFECT = "Consumable: Using requires an Action. Effects last until the end of the next long rest.";
  var HIGH_EFFECT = "Consumable causes the HIGH condition.";

  var TABLE_G = [
    { from: 2, to: 3, suffix: "", actions: ["E"], text: "A magical effect (roll on Table E)" },
    { from: 4, to: 4, suffix: "of Healing", actions: ["heal", "H"], text: "Heals 1d6+2 HP and gives a Negative effect (roll on Table H)" },
    { from: 5, to: 5, suffix: "of Healing", actions: ["heal", "E", "H"], text: "Heals 1d6+2 HP, adds a magical effect (roll on Table E) and gives a Negative effect (roll on Table H)" },
    { from: 6, to: 6, suffix: "of Healing", actions: ["heal", "E"], text: "Heals 1d6+2 HP and adds a magical effect (roll on Table E)" },
    { from: 7, to: 7, suffix: "of Healing", actions: ["heal"], text: "Heals 1d6+2 HP" },
    { from: 8, to: 8, suffix: "of Clarity", actions: ["focus"], text: "Gives 1 Focus" },
    { from: 9, to: 9, suffix: "of Clarity", actions: ["focus", "E"], text: "Gives 1 Focus and adds a magical effect (roll on Table E)" },
    { from: 10, to: 10, suffix: "of Clarity", actions: ["focus", "E", "H"], text: "Gives 1 Focus, adds a magical effect (roll on Table E) and gives a Negative effect (roll on Table H)" },
    { from: 11, to: 11, suffix: "of Clarity", actions: ["focus", "H"], text: "Gives 1 Focus and gives a Negative effect (roll on Table H)" },
    { from: 12, to: 12, suffix: "", actions: ["H"], text: "A Negative effect only (roll on Table H)" },
  ];

  var TABLE_H = [].concat(
    [["STR", "of Broken Sinew"], ["DEX", "of Cluttered Step"], ["CON", "of Withered Flesh"], ["INT", "of Empty Thought"], ["WIS", "of Folly's Path"], ["CHA", "of Marred Face"]].map(function (row) {
      return { effect: "-1 " + row[0] + " (min 1)", suffix: row[1] };
    }),
    [["Acid", "of Erosion"], ["Chaos", "of Discord"], ["Cold", "of Frostbite"], ["Fire", "of Scorchmarks"], ["Light.", "of Singed Nerves"]].map(function (row) {
      return { effect: "Vulnerable to " + row[0] + " dmg", suffix: row[1] };
    }),
    [{ effect: "Lose 1d6 Focus", suffix: "of Dissolution" }, { effect: "Max Focus is 4", suffix: "of Narrow Will" }, { effect: "Max Focus is 5", suffix: "of Blunted Spirit" }],
    [
      ["Apathetic", "of Listlessness"], ["Bleeding", "of Open Wound"], ["Blinded", "of Dark Veil"], ["Burning", "of Scorched Skin"], ["Corroding", "of Dissolving Flesh"],
      ["Corrupted", "of Decay"], ["Cursed", "of Doom"], ["Deafened", "of Hollow Echo"], ["Demented", "of Shattered Mind"], ["Dizzy", "of Spinning World"],
      ["Enraged", "of Bloodfury"], ["Insane", "of Madness' Grip"], ["Intoxicated", "of Bitter Mead"], ["Luminescent", "of Blazing Mark"], ["Mute", "of Stolen Tongue"],
      ["Pained", "of Endless Suffering"], ["Paralyzed", "of Frozen Limbs"], ["Poisoned", "of Corrupted Blood"], ["Sickened", "of Rot"], ["Sleeping", "of Unquiet Dreams"],
      ["Slowed", "of Clogged Veins"], ["Weakened", "of Sapped Strength"],
    ].map(function (row) {
      return { effect: "Causes " + row[0], suffix: row[1] };
    })
  );

  // ---------------------------------------------------------------------------------------------
  // Table I: valuables and their coin values

  var TABLE_I = [
    ["Painting", "1d6 * 50"], ["Tapestry", "1d6 * 80"], ["Geographical map", "1d6 * 60"], ["Silver necklace", "150"], ["Treasure map", "1d6 * 10"], ["Coins", "1d6"],
    ["Music box", "100"], ["Key with intricate designs", "?"], ["Silver embroidered gloves", "120"], ["Bone dice set", "30"], ["Coins", "2d6"], ["Intricately carved figurine", "1d6 * 30"],
    ["Rare bird feather quill", "20"], ["Celestial star chart", "60"], ["Decorated pocket mirror", "100"], ["Coins", "3d6"], ["Carved tankard", "30"], ["Fine jewelry piece", "1d6 * 1d6 * 10"],
    ["Fine jewelry piece", "1d6 * 1d6 * 20"], ["Fine jewelry piece", "1d6 * 1d6 * 30"], ["Coins", "4d6"], ["Ornated chalice", "3d6 * 10"], ["Crystal", "2d6 * 10"], ["Elegant clothing item", "3d6 * 30"],
    ["Precious chess set", "3d6 * 40"], ["Coins", "1d6 * 10"], ["Jawbone radiating faint magic", "?"], ["Book, monsters", "?"], ["Book, animals", "?"], ["Book, herbs", "?"],
    ["Coins", "1d6 * 20"], ["Book, history", "?"], ["Book, literature", "?"], ["Book, geography", "?"], ["Book, religion", "?"], ["Book, arcane", "?"],
  ].map(function (row) {
    return { name: row[0], formula: row[1] };
  });

  function diceOf(count) {
    var dice = [];
    for (var i = 0; i < count; i++) dice.push(d6());
    return dice;
  }

  function sumOf(list) {
    return list.reduce(function (total, value) {
      return total + value;
    }, 0);
  }

  // "1 coin", "7 coins".
  function coinsText(count) {
    return count + (count === 1 ? " coin" : " coins");
  }

  // The coin value of a Table I formula: { text, coins, dice }.
  function rollCoinWorth(formula) {
    var match;
    if (formula === "?") return { text: "Master's discretion (?)", coins: 0, dice: [] };
    if (/^\d+$/.test(formula)) return { text: formula + " coins", coins: Number(formula), dice: [] };
    if ((match = /^1d6 \* (\d+)$/.exec(formula))) {
      var factor = Number(match[1]);
      var r1 = d6();
      var worth = r1 * factor;
      var text = factor === 20
        ? worth + " coins (rolled 1d6 * 20 = " + r1 + " * 20)"
        : worth + " coins (rolled 1d6 = " + r1 + " * " + factor + ")";
      return { text: text, coins: worth, dice: [r1] };
    }
    if ((match = /^([1-4])d6$/.exec(formula))) {
      var dice = diceOf(Number(match[1]));
      var sum = sumOf(dice);
      return { text: coinsText(sum) + " (rolled " + formula + " = " + dice.join(" + ") + ")", coins: sum, dice: dice };
    }
    if ((match = /^1d6 \* 1d6 \* (\d+)$/.exec(formula))) {
      var pair = diceOf(2);
      var product = pair[0] * pair[1] * Number(match[1]);
      return { text: product + " coins (rolled " + formula + " = " + pair[0] + " * " + pair[1] + " * " + match[1] + ")", coins: product, dice: pair };
    }
    if ((match = /^([23])d6 \* (\d+)$/.exec(formula))) {
      var group = diceOf(Number(match[1]));
      var total = sumOf(group) * Number(match[2]);
      return { text: total + " coins (rolled " + formula + " = (" + group.join(" + ") + ") * " + match[2] + ")", coins: total, dice: group };
    }
    return { text: formula, coins: 0, dice: [] };
  }

  // ---------------------------------------------------------------------------------------------
  // Table J: wondrous items

  var WONDROUS_EFFECT_PREFIX = "Wondrous effect: ";
  var WONDROUS_ACTION_EFFECT = "Activating the effects of a wondrous item requires an Action.";

  var TABLE_J = [
    "Magic rope: thirty feet (30 ft.) of silken cord that knots itself around whatever you point at and unties on command.",
    "Floating shield: a shield that hovers beside you and turns blows aside without needing any hands to wield it.",
    "Everfull bottle: a corked bottle of water that refills itself with cool, clean water once a day (1/day).",
    "Cloak of stillness: while you stand completely still its wearer is invisible to every eye (1/day).",
    "Boots of the soft landing: you take no falling damage and always land on your feet (1/day).",
    "Brooch of the deep: while it is pinned to your clothes you can breathe underwater.",
    "Nectar of the Evenfall: one swallow leaves you dead drunk, yet able to speak and understand any language for 1 hour (8 uses).",
    "Sun mace: a 1H or 2H melee weapon of gold-veined steel that deals Silver damage and double True damage to undead.",
    "Magical key: turned in any one lock, it opens it at once and then vanishes.",
    "Spidercloak: spend 1 Focus and for 1 min you climb any surface, walls and ceilings included, as easily as walking.",
    "Jeweled box: whatever is placed inside neither rots, rusts, spoils nor ages until it is taken out again.",
    "Powder of early spring: scattered on bare ground, it makes grass and flowers grow there instantly (2d6 uses).",
    "Oil of renewal: rubbed into any object, it restores the object to a like-new state.",
    "Figurine of ill dreams: every creature that sleeps near it suffers vivid nightmares.",
    "Hiccup ale: whoever drinks it burps uncontrollably for 1 h (4 uses).",
    "Perfume of longing: the wearer is extremely desirable to everyone nearby for 1 h (1 use).",
    "Lunar ink: whatever is written with it can only be seen in moonlight (8 uses).",
    "Bottled cloud: uncorked under the sky, it brings rain for 1 h over a 100-space radius (1 use).",
    "Seeking compass: its needle always points to one specific place, creature or area chosen when it is first held.",
    "Dream mirror: its glass shows the dreams of anyone sleeping nearby.",
    "Cat's earring: you can speak with cats for 1 hour (1/day).",
    "Sandals of the tide: you walk on water as if it were solid ground.",
    "Panacea elixir: fully restores your HP and cures all ailments (1 use).",
    "Dimensional bag: holds up to 1000 lb of items and weighs nothing, however full it is.",
    "Ointment of clean skin: rubbed in, it removes one scar or tattoo without a trace (1d6 uses).",
    "Cloak of the lost shadow: the wearer casts no shadow in any light.",
    "Magic lamp: rubbed, it calls an elemental of your choice that serves you as a follower for 1 hour (1 use).",
    "Diadem of minds: grants the Telepathic Condition for 1 h (1/day).",
    "Pillow of deep rest: you recover an extra 1d6 HP after a long rest spent sleeping on it.",
    "Gorgon powder: blown into the face of a target with 5 or less current HP, it leaves the target Petrified (1 use).",
    "Dragonslayer weapon (choose the weapon type): deals double True damage to dragons.",
    "Ring of the ready hand: teleports one attuned weapon or small item you own straight into your empty hand.",
    "Accuracy ranged weapon (choose the weapon type): its attacks ignore Cover.",
    "Bottled essence: drinking it grants a permanent +1 to an attribute determined by a roll.",
    "Bard's lute: +1 CHA while it is worn over the shoulder or wielded.",
    "Ego item: roll a new magical, non-consumable item; it is sentient, Telepathic and has a will of its own.",
  ];

  // ---------------------------------------------------------------------------------------------
  // Table K: class-specific effects, 2d6 rows 2 … 12 per class

  var TABLE_K_CLASSES = ["Cleric", "Diplomatic", "Fighter", "Monk", "Rogue", "Tinker", "Warlock", "Wizard"];

  var TABLE_K = {
    Cleric: [
      ["Your Smite skill deals extra True damage equal to twice your WIS instead of your WIS.", "of Divine Wrath"],
      ["Your Cure wounds skill also ends the Bleeding Condition on the creature it heals.", "of Mercy"],
      ["Your Banish undead skill reaches undead within 10 spaces instead of 6, and on a critical it destroys a lesser undead outright.", "of Exorcism"],
      ["A creature bound by your Ghost chains skill is also Slowed for as long as it stays Entangled.", "of Shackled Souls"],
      ["Your Bless skill also gives every blessed target 1 Focus.", "of Benediction"],
      ["While your Holy armor skill is active, your Defense is 5 instead of 4.", "of Sacred Bulwark"],
      ["Your Hope skill restores 2 Focus instead of 1, though still none while you are Cursed.", "of Uplifted Hearts"],
      ["A creature encased by your Ice prison skill is also Slowed until the end of its next activation.", "of Frozen Judgement"],
      ["Your Swarm skill deals 2d6 True damage instead of 1d6 and leaves its target Sickened.", "of Plagues"],
      ["Your Remove ailment skill can also cure the Corroding, Corrupted or Cursed Condition.", "of Purification"],
      ["Your Lightning skill reaches creatures within 20 spaces and leaves its target Shocked on a critical.", "of Stormlight"],
    ],
    Diplomatic: [
      ["Your Seduce skill costs no Focus the first time you use it each day.", "of Honeyed Words"],
      ["Your Encourage skill rallies every ally within 6 spaces who can hear you, not only one.", "of Rallying Cries"],
      ["Your Silver tongue skill can also turn a failed test to threaten, calm or inspire someone into a success.", "of Silver Tongues"],
      ["Your Scheming skill gives 2 extra Focus after an uninterrupted long rest instead of 1.", "of Scheming"],
      ["Your Deduction skill costs no Focus when you use it on a creature that has already lied to you today.", "of Shifting Eyes"],
      ["Every ally who hears your Inspire skill also recovers 1 HP.", "of Stirred Spirits"],
      ["While your Play dead skill fools your enemies, you recover 1d6 HP and may crawl 1 space each activation without giving yourself away.", "of False Graves"],
      ["Your Soothe skill can also end the Charmed Condition, and a creature you soothe cannot attack you before the end of its next activation.", "of Spoken Charms"],
      ["Your Disguise skill takes a single minute instead of ten, and you have advantage on the test when you imitate a person you have studied.", "of Bold Masks"],
      ["Your Composure skill also makes you immune to the Frightened Condition when words, songs or roars would cause it.", "of Steadied Hearts"],
      ["Your Bewilder skill can confuse two creatures within 6 spaces with the same test.", "of Clouded Minds"],
    ],
    Fighter: [
      ["Your Bloodthirsty skill restores 2 HP instead of 1 each time you bring an enemy to 0 HP.", "of Battlelust"],
      ["The second attack of your Combo skill may strike a different adjacent enemy.", "of Twin Strikes"],
      ["Your Intimidate skill frightens every enemy within 3 spaces that can see you with a single test.", "of Terrifying Roars"],
      ["Your Indomitable skill also restores 1 Focus whenever it ends a Condition.", "of Iron Resolve"],
      ["When your Mighty strike skill brings an enemy to 0 HP, you may make another melee attack against an adjacent enemy at once.", "of Cleaving Blows"],
      ["Your Grinding teeth skill heals 2d6 + your Fighter level HP instead of 1d6 + your Fighter level.", "of Gnashing Fury"],
      ["Your Field dressings skill can bind an adjacent ally's wounds as well as your own.", "of Battlefield Stitches"],
      ["Your Blindfight skill costs no Focus while you are Blinded or fighting in darkness.", "of Dark Duels"],
      ["Your War tales skill also gives 1 Focus to every ally who hears the tale.", "of Echoed Legends"],
      ["A creature you call out with your Challenge skill has disadvantage on attacks against anyone but you until the end of the encounter.", "of Blood Oaths"],
      ["While your Unwavering skill holds off the Dying Condition, your melee attacks deal 2 extra damage.", "of Last Blows"],
    ],
    Monk: [
      ["Your Mongoose swiftness skill sets your Defense to half your DEX rounded up, plus one.", "of Flowing Motion"],
      ["Your Strike barrage skill makes four bare-hands attacks instead of three.", "of Relentless Blows"],
      ["Every creature hit by your Whirlwhind blade kicks skill is pushed 1 space away from you.", "of Spiraling Fury"],
      ["With your Disarm skill you may catch the weapon you knock loose instead of sending it flying.", "of Open Hands"],
      ["With your Arrow catch skill you may hurl the caught missile back at a creature within 6 spaces at once.", "of Broken Flight"],
      ["Your Cloud step skill carries you across gaps of up to 8 spaces instead of 4.", "of Sky Steps"],
      ["On its way back to your hand, your Razor hat skill also strikes a second creature within 2 spaces of the first.", "of Cutting Halo"],
      ["Your Wind slash skill reaches creatures within 12 spaces and pushes its target 1 space back on a success.", "of Gale's Return"],
      ["Your Dragon wave skill pushes its target back on every success, one space for each Focus paid.", "of Howling Edge"],
      ["Your Third eye skill grants the Truesight Condition until your next long rest instead of the end of the encounter.", "of Inner Sight"],
      ["Your Meditation skill recharges two of your other exhausted Monk skills instead of one.", "of Spirit's Echo"],
    ],
    Rogue: [
      ["Your Vanish skill keeps you Invisible until the end of your second activation instead of your next one.", "of Slipped Shadows"],
      ["Your Phantom step skill also lets you climb sheer walls at your normal speed without a sound.", "of Vanished Footsteps"],
      ["Your Deadly barrage skill can target up to four different enemies instead of three.", "of Hidden Knives"],
      ["Your Smoke bomb skill fills a cloud 5 spaces across, and you see through its smoke as if it were not there.", "of Cloaked Paths"],
      ["Your Lucky skill lets you keep the better of the two results instead of the new one.", "of Gambler's Fate"],
      ["Your Sneak attack skill also leaves its target Bleeding on a critical.", "of Open Veins"],
      ["Your Escapism skill also frees an adjacent ally from ropes, manacles, a net or a grapple.", "of Broken Chains"],
      ["Your Weak point skill no longer needs a full activation of watching: a single Movement spent studying the enemy is enough.", "of Silent Strikes"],
      ["Your Nimble skill moves you up to 10 extra spaces instead of 6.", "of Ghosted Steps"],
      ["Each batch of your Poison skill holds two doses per Rogue level instead of one.", "of Black Rain"],
      ["An attack made with your Feint skill deals 1 extra damage when it hits.", "of Deep Cuts"],
    ],
    Tinker: [
      ["With your Gadgeteer skill, the Tinker's weapon of the Gunblade guardian deals Silver damage.", "of Argent Gears"],
      ["With your Impairing Functions skill, one shot of the Bola launcher can strike two creatures standing next to each other.", "of Clockwork Arrows"],
      ["With your Sound Functions skill, the Voice box translates any spoken language it records.", "of Polyglot Circuits"],
      ["With your Portal Functions skill, the two portals of the Blink gate stay open for a full hour.", "of Joined Mechanisms"],
      ["The Mechling of your Mechling Companion skill is big and strong enough to be ridden by one rider.", "of Iron Steeds"],
      ["With your Defensive Functions skill, the Folding shield springs open without spending your Action.", "of Reinforced Shells"],
      ["With your Optical Functions skill, the Telescopic lens sees clearly through fog, smoke and darkness.", "of Lensed Optics"],
      ["With your Emotionductive Functions skill, every feeling you broadcast reaches two creatures at once.", "of Vox-Engines"],
      ["With your Evasive Functions skill, the Jetpack flies for one activation per encounter without any Focus.", "of Gyro Wings"],
      ["With your Power Functions skill, the Power hammer knocks every creature it hits Prone.", "of Brass Titans"],
      ["With your Wonder Functions skill, you open the Wonder box twice and keep the result you prefer.", "of Endless Inventions"],
    ],
    Warlock: [
      ["The Succubus of your Summon Evenfall Succubus skill can beguile three times per summoning instead of twice.", "of Velvet Night"],
      ["Your Shadowfire blast skill sets its target Burning on any success, without spending Focus.", "of Gloomfire"],
      ["Your Blood tap skill recharges two of your other exhausted skills instead of one.", "of Crimson Tribute"],
      ["A Bloodstone from your Bloodstone skill heals 2d6 + your CHA HP instead of 1d6 + your CHA.", "of Vital Draught"],
      ["The Imp of your Summon Evenfall Imp skill has twice as many HP and sets its target Burning on a critical.", "of Ashborn Imps"],
      ["Your Fear skill leaves its target Panicked on any success instead of only on a critical.", "of Dread Unborn"],
      ["While your Blood link skill holds, the linked servant also recovers 1 HP each time you are healed.", "of Crimson Bond"],
      ["A creature Dominated by your Binding will skill obeys you for two activations instead of one.", "of Shackled Pacts"],
      ["Your Hunger for life skill also restores 1 Focus whenever the slain creature could cast spells.", "of Stolen Souls"],
      ["The Nightmare of your Summon Evenfall Nightmare skill moves 14 spaces instead of 10 and carries two riders.", "of Ebon Steeds"],
      ["Your Poison cloud skill fills an area 5 spaces across instead of 3.", "of Spreading Blight"],
    ],
    Wizard: [
      ["A creature Charmed by your Charm skill stays Charmed until the next dawn unless you or your allies harm it.", "of Enchanted Hearts"],
      ["Your Magic dart skill fires two darts at two different nonadjacent enemies with the same test.", "of Piercing Sparks"],
      ["Your Magic shield skill can protect any ally within 3 spaces, not only an adjacent one.", "of Runed Wards"],
      ["Your Elemental bolt skill costs no Focus the first time you use it in each encounter.", "of Primal Forces"],
      ["Casting a spell no longer ends your Invisibility skill; only an attack does.", "of Hidden Forms"],
      ["Your Blink skill carries you to a space within 12 spaces and may take an adjacent ally with you.", "of Flickered Paths"],
      ["Your Disenchant skill ends every spell, curse and magical Condition on its target instead of one.", "of Shattered Sigils"],
      ["Your Dragon's breath skill makes a cone 5 spaces long instead of 3.", "of Wyrmflame"],
      ["Your Fireball skill reaches every creature within 2 spaces of its point instead of 1.", "of Conflagration"],
      ["Your Elemental volley skill looses four missiles instead of three.", "of Stormburst"],
      ["Your Create undead skill lets one more undead follow you before your maximum Focus drops.", "of Bonebound"],
    ],
  };

  // ---------------------------------------------------------------------------------------------
  // Table L: style

  var TABLE_L_CONDITION = ["Very worn", "Worn", "Slightly worn", "Dirty", "Dusty", "Perfect"];
  var TABLE_L_ORIGIN = [
    { value: "Human", prefix: "", suffix: "" },
    { value: "Human", prefix: "", suffix: "" },
    { value: "Elven", prefix: "Elven", suffix: "of the Forest" },
    { value: "Dwarven", prefix: "Dwarven", suffix: "of the Mountain" },
    { value: "Uncertain, exotic", prefix: "Exotic", suffix: "of Distant Shores" },
    { value: "Evenfall, otherworldly", prefix: "Evenfall", suffix: "of the Beyond" },
  ];
  var TABLE_L_AGE = [
    { value: "Recent", prefix: "", suffix: "" },
    { value: "1\u201310 years", prefix: "", suffix: "" },
    { value: "10\u201360 years", prefix: "", suffix: "" },
    { value: "100\u2013600 years", prefix: "Ancient", suffix: "of Elders" },
    { value: "1000\u20136000 years", prefix: "Forgotten", suffix: "of Oblivion" },
    { value: "Uncertain", prefix: "Eternal", suffix: "of Eternity" },
  ];

  // ---------------------------------------------------------------------------------------------
  // Rituals

  var RITUALS = [
    "Alter Self", "Awakening of Bark", "Banish", "Bestial Reanimation", "Black Mirror", "Bloodcurdling Shriek", "Bloodlash", "Canopic Vigil",
    "Captain\u2019s Blow", "Clausebound Curse", "Clean Table", "Companion Beacon", "Creepshadow", "Dancing Weapon", "Earthquake", "Echo Mouth",
    "Elemental Crown", "Elemental Overcharge", "Evenfall Demiplane", "Evermist Veil", "Farstep Circle", "Fell Bloom", "Flesh Sentinel Foundry", "Fool\u2019s gold",
    "Gem of Absorption", "Gravebound Companion", "Halo of Quenching", "Horizon Lullaby", "Invisible Gloves", "Iron Sentinel Foundry", "Leashless Bond Token", "Lich Apotheosis",
    "Mindglass", "Mindscribe", "Mirrorborn Clone", "Mirror of the Other Self", "Ossuary Detonation", "Part Waters", "Pilgrim\u2019s Pour", "Plaguefall",
    "Portal", "Rabdomancy", "Regeneration", "Rimebind", "Ringmaking", "Rite of Purification", "Rite of the Severed Thread", "Scroll of Devastation",
    "Scroll of Harmony", "Seal of Warding", "Seer\u2019s Trace", "Shadow Blade", "Sigil of Allegiance", "Siren\u2019s Procession", "Skybound Citadel", "Smoke Doll",
    "Snakescarf", "Soul Exchange", "Soul Rivet", "Soul Seal", "Stature Shift", "Stillness Seal", "Stoneheart Timber", "Stone Sentinel Foundry",
    "Summoning", "Summon Mount", "Truth Circle", "Veiled Appraisal", "Veilpiercer Sight", "Voodoo Doll", "Whisperstones", "Wild Echo Conjuration",
  ];

  // ---------------------------------------------------------------------------------------------
  // Lore pools: fragments of the game's prose, set into fixed sentences below.

  // Ritual discovery: an opening with {R} for the ritual's name, then the era, author, purpose,
  // a later claim, a doubt and a clue.
  var RITUAL_OPENINGS = [
    "The words of {R} are scratched into the underside of a tavern table, hidden where only a drunkard or a child would ever look.",
    "A water-stained prayer book falls open of its own accord at the page that teaches {R}.",
    "Sewn into the lining of a dead courier's coat is a folded sheet of vellum describing {R}.",
    "Someone has carved the steps of {R} around the rim of a dry well, one step on each stone.",
    "A merchant's ledger hides {R} between columns of figures, written in a second ink that shows only when the page is warmed.",
    "On the back of a tapestry, stitched in thread the colour of old blood, runs the whole of {R}.",
    "A child's slate, left in an abandoned schoolroom, still shows the chalk diagrams of {R}.",
    "The last letter of a hanged forger turns out to be no confession at all, but a careful account of {R}.",
    "Three bronze plates found in a riverbed fit together into the instructions for {R}.",
    "A hermit's cave wall is covered in charcoal drawings that, read in the right order, teach {R}.",
    "The map you bought at a market stall has {R} written along its margins in a cramped, hurried hand.",
    "In a sealed clay jar, packed in salt, lies a scroll that explains {R} line by line.",
    "A chorus of drinking songs from the harbour, taken together, spells out the movements of {R}.",
    "A bell in a ruined chapel bears {R} in tiny letters around its lip, worn almost smooth by the rain.",
    "The bookbinder swears the loose pages describing {R} were not in the book when she repaired it.",
    "A set of tarot-like cards, laid out in a particular order, turns into a diagram of {R}.",
    "A shepherd's tally stick notches out the rhythm of {R} for anyone who knows how to read it.",
    "The inside of a knight's helm is etched with the words of {R}, as if the wearer needed them close at hand.",
    "A dream shared by everyone who slept in the same inn last night leaves each of them with one line of {R}.",
    "Folded into the hollow handle of a walking cane is a brittle page explaining {R}.",
    "The wax tablet in a drowned scribe's satchel still holds the opening lines of {R}.",
    "A tattooist's pattern book includes {R}, drawn as a design meant to be inked along a spine.",
    "Under the floorboards of a burned mill lies a tin box with the full text of {R}.",
    "A mosaic floor in a bathhouse, once the grime is scrubbed away, shows each step of {R}.",
    "A parrot sold at the docks recites {R} in a dead woman's voice whenever it is fed.",
    "Among the papers of a bankrupt alchemist is a clean copy of {R}, the only tidy page in the pile.",
    "Painted on the inside lid of a coffin, facing whoever would lie there, is the rite of {R}.",
    "A sailor's carved whalebone tells {R} in pictures, from the first sign to the last.",
    "The hymnal of a forgotten order hides {R} in the first letters of every verse.",
    "A blacksmith's apprentice brings you the quenching song her master sang, and it is {R} word for word.",
    "Scratched on the inside of a prison cell door, among the tallies of days, is the rite of {R}.",
    "A music box plays a tune whose notes, written down, become the steps of {R}.",
    "A pilgrim's badge, opened on its hidden hinge, holds a tiny scroll bearing {R}.",
    "The bark of an old oak has grown around letters cut into it long ago, and the letters spell {R}.",
    "A travelling puppeteer's script includes a scene in which the villain performs {R}, correctly and in full.",
    "Wrapped around the bones of a hand in a reliquary is a strip of linen inscribed with {R}.",
    "The recipe book of a famous inn has {R} pasted over a recipe for honey cakes.",
    "A smuggler's code book, once cracked, turns out to carry one secret only: {R}.",
    "In the dust of a long-sealed vault, someone's footprints trace the circle used for {R}.",
    "A chipped stone tablet, used for years as a doorstep, is carved with the rite of {R}.",
    "The embroidered hem of a bride's veil, handed down for generations, records the whole of {R}.",
    "A bundle of letters between two estranged sisters mentions {R} so often that together they teach it.",
    "A cracked mirror, breathed upon, shows the words of {R} in the mist.",
    "An astronomer's chart marks certain stars with numbers that, in sequence, describe {R}.",
    "The back pages of a tax register, left blank for a century, were filled at some point with {R}.",
    "A ferryman hums {R} as he poles across the river and looks startled when you recognise it.",
    "A faded fresco above a chapel altar shows saints performing what is plainly {R}.",
    "Inside a hollow loaf left on a grave, wrapped in oilcloth, is a page explaining {R}.",
    "A dwarf's rune-stick, read from the bottom up, lays out the measures of {R}.",
    "Written in lemon juice on the back of a wanted poster, and revealed by a candle, is {R}.",
  ];

  var RITUAL_ERAS = [
    "in the last winter of the Salt Kings", "during the long drought that emptied the southern wells", "in the first years after the Sundering of the Bridges",
    "when the river cities still paid tribute to the sea", "in the age the chroniclers call the Quiet Century", "during the Plague of Lanterns",
    "in the reign of a queen whose name was later struck from every record", "when the Evenfall first opened above the northern marshes",
    "in the decade of the three false moons", "during the siege that lasted seven summers", "before the first road was paved across the highlands",
    "in the years when the temples sold their bells to buy grain", "at the height of the Guild Wars", "when the dwarven holds still traded openly with the valleys",
    "in the time of the wandering courts", "during the Red Harvest", "in the last days of the Old Compact", "when the elven envoys first came to the coast",
    "during the great flood that drowned the lowland shires", "in an age so old its calendar no longer matches ours", "at the close of the Ember Wars",
    "in the years after the comet", "when the mountain passes were closed for a whole generation", "during the brief peace between the two Lantern Wars",
    "in the century the archives simply call the Dark Shelf",
  ];

  var RITUAL_AUTHORS = [
    "a blind archivist of the river temples", "a hedge witch who never learned to read", "a disgraced court astrologer", "a twin who finished her dead sister's work",
    "an exiled dwarven runesmith", "a ship's surgeon with a taste for forbidden books", "a pilgrim who walked every road of the old empire", "a bored noble's tutor",
    "a gravedigger who kept a diary", "an elven singer who outlived her whole audience", "a mercenary captain who had seen too many battles", "a nameless monk of the Grey Cloister",
    "a tinker who claimed to have built a thinking clock", "a widow who ran the last inn before the border", "a heretic priest burned for other crimes", "a court jester who was wiser than the court",
    "a warlock who bargained the knowledge out of something older than himself", "a lighthouse keeper on a cape no ship visits any more", "a child prodigy of the Academy",
    "a smuggler queen of the southern ports", "a cartographer who mapped places that do not exist", "an old soldier who lost his sword hand", "a healer of the plague houses",
    "a forger who copied spellbooks for a living", "a woman who said she had been to the Evenfall and back",
  ];

  var RITUAL_PURPOSES = [
    "needed it to save a village no one else would help", "hoped to impress a patron who never paid", "wanted to undo a mistake that had cost a friend's life",
    "meant it as a weapon and lived to regret it", "sought a way to outlast a winter siege", "wrote it down so that it would not die with its keeper",
    "wished to prove an old rival wrong", "was paid in gold to find it and in silence to forget it", "used it to bargain for a pardon",
    "believed it would bring back the lost spring", "needed to hide something from a king", "wanted to protect the road pilgrims travelled",
    "tried to cure a curse laid on an old family line", "was trying to understand a dream that returned every night", "wanted an answer the gods would not give",
    "was simply curious, and far too clever", "hoped it would end a war before it started", "needed to pay a debt to something that does not forget",
    "wanted to keep a drowning city above water", "meant to teach it only to a worthy heir", "sought to guard a tomb against robbers",
    "wanted to speak once more with the dead", "was fleeing a bargain and needed a way out", "wished to bind a promise that could not be broken",
    "hoped to earn a seat among the masters of the Academy",
  ];

  var RITUAL_CLAIMS = [
    "A travelling scholar later claimed to have performed it before a prince, who rewarded him with a castle.",
    "Centuries afterwards a cult in the capital said it was theirs alone and hunted down every other copy.",
    "A famous adventurer swore that it saved her company in the depths beneath the Saltmarsh.",
    "The Academy once listed it among the rites that every master must know, then quietly removed it.",
    "A poet wrote that the rite was older than the author, who had only rediscovered it.",
    "One chronicle insists that a whole city performed it together on the night of the great fire.",
    "A merchant house claimed the rite as a trade secret and sued three wizards for using it.",
    "Later pilgrims told of a shrine where the rite was performed every spring for luck.",
    "A hermit of the high passes claimed to have learned it from the author's ghost.",
    "An inquisitor's report says the rite was found in the baggage of a captured spy.",
    "A bard's song says the rite was used to win the hand of a duke's daughter.",
    "Temple records claim the rite was given to the author in a vision, word for word.",
    "A later copy carries the seal of the royal library, which says it was once prized there.",
    "An elven historian wrote that her people had known the rite for a thousand years before it was set down.",
    "A sea captain's log claims that performing the rite calmed a storm for exactly one hour.",
    "A dwarven clan still claims the rite was stolen from their hold, and wants it back.",
    "A famous swindler made a fortune selling false copies, which says something about the true one's worth.",
    "The rite was said to be the reason a certain border fortress never fell.",
    "A warlock's testimony before a tribunal claimed the rite was taught to him by something in the Evenfall.",
    "A schoolmaster claimed his pupils could perform it after a single lesson, which no one believed.",
    "An old war memoir says a regiment was spared because its chaplain knew this rite.",
    "A travelling circus was said to perform the rite every night as part of its show.",
    "A merchant's widow claimed the rite had kept her husband alive for a year past his death.",
    "The chronicles of a mountain abbey say the rite was performed there at every coronation.",
    "A herbalist's almanac says the rite only works when the moon is new, and is wrong about much else.",
  ];

  var RITUAL_DOUBTS = [
    "Others insist that every surviving copy is missing the final line.",
    "Scholars argue the handwriting is too young for the era it claims.",
    "Some say the rite works, but never quite the way the caster intended.",
    "A rival school claims the whole text is a clever forgery meant to embarrass them.",
    "More than one copy contradicts the others on the order of the steps.",
    "The author's own diary mentions the rite only once, and then in a tone of fear.",
    "Some sages believe the rite was meant to be spoken, and that writing it down weakened it.",
    "No one has explained why the margins are covered with warnings in a different hand.",
    "Most temples refuse to discuss it, which is either caution or embarrassment.",
    "Several of the words belong to no language any scholar can name.",
    "It is whispered that the rite takes something from the caster each time, though no one agrees what.",
    "The oldest known copy was found in a place the author could never have visited.",
    "A few masters say the rite is harmless, which is exactly what a dangerous rite would want them to say.",
    "Nobody who claims to have performed it tells the story the same way twice.",
    "The diagrams in the copies do not match the words beside them.",
    "It may be only half of a longer rite whose other half was deliberately destroyed.",
    "Some believe the author never existed and the name is a mask for several hands.",
    "The last three people known to have studied it all left the city soon afterwards.",
    "An inquisitor's note in the margin simply says: do not.",
    "The rite seems to demand a price that is never written down.",
    "Learned opinion is split on whether it was meant to protect or to punish.",
    "Its verses rhyme in no language living, which troubles the translators.",
    "The copy you hold has been corrected by someone who clearly knew better than the author.",
    "The Academy's catalogue lists it as lost, which means someone there is lying.",
    "Even its admirers admit it has gone wrong at least once, badly.",
  ];

  var RITUAL_CLUES = [
    "A note in the margin points to a chapel in the hills where the rite was first performed.",
    "A pressed flower between the pages grows only beside one particular lake.",
    "The paper bears the watermark of a mill that closed two hundred years ago.",
    "A name is written on the last page, with a date and the words: ask her.",
    "A faint map on the back shows a cave marked with the author's sign.",
    "Wax from a very specific temple candle is smeared across the opening lines.",
    "The ink smells of the sea, and a harbour master may know which ship it came from.",
    "A set of initials matches a scholar still living in the capital.",
    "A second, unfinished rite begins on the reverse and breaks off mid-word.",
    "The binding thread is dwarven, of a kind only one clan still spins.",
    "A receipt from a bookseller in the river quarter is tucked into the pages.",
    "Someone has underlined the same word on every page, as if it were a key.",
    "The text names a star that can only be seen from the far south.",
    "A lock of silver hair is tied to the first page with a black ribbon.",
    "A rhyme in the margin names three places in the order one should visit them.",
    "The last page is stamped with the seal of a monastery that claims to have no library.",
    "There is a bloody thumbprint on the page, and it is not very old.",
    "The rite mentions a bell that still hangs in a ruined tower by the coast.",
    "A letter folded inside begins, 'If you are reading this, the Order has failed.'",
    "The ritual circle drawn on the back matches the floor of a known ruin.",
    "Someone has noted the price they paid for it, and the name of the seller.",
    "Tiny holes are pricked through certain letters; held to the light they spell a street name.",
    "The text is written on the back of a page torn from a famous chronicle.",
    "A signature at the end has been scratched out, but not quite well enough.",
    "The last line is a question, addressed to whoever next performs the rite.",
  ];

  // Item lore by origin: maker adjectives, makers, places, motifs, clues and patrons.
  var ORIGIN_PROFILES = {
    Human: {
      makerAdjectives: ["patient", "ambitious", "weathered", "famous", "nameless"],
      makers: [["guild smith", "metalwork"], "village craftsman", "court artisan", "travelling tinker", "temple craftswoman"],
      places: ["the river town of Hollin", ["a forge on the capital's Street of Anvils", "metalwork"], "a border fort on the Greyfen", "a market town in the wheat country", "the harbour quarter of Saltmere"],
      motifs: ["the plain cross-hatching cut wherever a hand would rest", "a small guild stamp set where no one would see it", ["a line of scratched tallies that someone added later", "marked"],
        "the sturdy, honest joins that favour use over beauty", "a prayer to a harvest saint engraved in tiny letters"],
      clues: ["a guild stamp half worn away", "a merchant's mark from the river trade", "a scratched-out owner's name", "an old regimental number", "a temple blessing in faded letters"],
      patrons: ["a retired magistrate of the river courts", "a widowed guildmistress", "an ageing knight without a lord", "the steward of a minor noble house", "a harbour master who owes no one favours"],
    },
    Elven: {
      makerAdjectives: ["unhurried", "melancholy", "exacting", "long-lived", "songful"],
      makers: ["leafwright", "moon-singer", "grove artisan", ["bowyer of the old lineages", "metalwork"], "weaver of the twilight courts"],
      places: ["a hidden glade in the Silverwood", "the terraced halls of Aelindor", "a tree-city long since abandoned", "a village on the mist-hung shores of the Lake of Echoes", "a forest shrine that moves with the seasons"],
      motifs: ["leaves and vines that seem to grow across its surface", "a line of flowing script that changes with the light", "the curve of a crescent moon repeated in every detail",
        "a pattern of birds in flight so fine it is almost invisible", "inlaid threads of pale wood that never age"],
      clues: ["a line of elven verse", "a leaf pattern belonging to a single grove", "a moon sigil of the twilight courts", "a name in the old high tongue", "a scent of cedar that never fades"],
      patrons: ["an elven envoy far from home", "a sad-eyed loremaster of the Silverwood", "a half-elven scholar seeking her lineage", "a warden of the forest roads", "an elven noble in quiet exile"],
    },
    Dwarven: {
      makerAdjectives: ["stubborn", "meticulous", "proud", "grim-faced", "hard-handed"],
      makers: [["runesmith", "metalwork"], ["forge-master", "metalwork"], "hold artisan", "deep-miner turned craftsman", "clan jeweller"],
      places: [["the deep forges of Karak Dum", "metalwork"], "a mountain hold now fallen silent", "the market halls beneath the Iron Peaks", "a mine-town on the edge of the Underways", ["the great anvil-hall of a proud clan", "metalwork"]],
      motifs: ["straight, angular runes marching along every edge", ["a clan sigil hammered deep into the metal", "metalwork"], "geometric knotwork that never once repeats",
        "tiny anvils and hammers worked into the border", "a grudge-mark cut where the maker's name should be"],
      clues: ["a clan rune", "a grudge-mark of the deep holds", "a hold's assay stamp", "a rune-count of years", "an oath-line in old dwarven"],
      patrons: ["a dwarven clan elder", "an exiled dwarven prince", "a dwarven merchant with long memories", "a runesmith's surviving apprentice", "the keeper of a hold's book of grudges"],
    },
    "Uncertain, exotic": {
      makerAdjectives: ["foreign", "mysterious", "far-travelled", "secretive", "extraordinary"],
      makers: ["master from across the sea", "desert artisan", "island craftsman", "caravan-city artificer", "court maker of a far empire"],
      places: ["a spice port beyond the southern sea", "a desert city that appears on few maps", "an island kingdom of the far east", "the caravan markets of the Amber Road", "a palace on the other side of the world"],
      motifs: ["stylised beasts that no one here has ever seen", "a script no local scholar can read", "strange lacquer colours that shift with the angle",
        "tiny bells and tassels of an unfamiliar fashion", "a pattern of waves and suns from a distant faith"],
      clues: ["a foreign script", "a trader's seal from a distant port", "a pattern from a faraway temple", "a spice smell that never leaves it", "a mark of the Amber Road caravans"],
      patrons: ["a foreign merchant prince", "a sea captain from distant shores", "an ambassador's nervous secretary", "a scholar of far-off lands", "a caravan master of the Amber Road"],
    },
    "Evenfall, otherworldly": {
      makerAdjectives: ["otherworldly", "unknowable", "hungry", "sleepless", "impossible"],
      makers: ["hand that was not human", "craftsman of the Evenfall", "bound spirit", "dream-forger", "thing that only wore a maker's shape"],
      places: ["the shadowed halls of the Evenfall", "a place between one breath and the next", "a hall on the far side of a broken mirror", "a city that exists only at dusk", "a tower on the shores of a sea of black glass"],
      motifs: ["shapes that seem to move when you are not looking at them", "colours that have no name", "a faint whispering that only the holder can hear",
        "angles that do not quite add up", "a chill that never leaves it, even in the sun"],
      clues: ["a shadow that points the wrong way", "a whisper of the Evenfall", "a mark that burns at dusk", "a reflection that is not quite its own", "a chill of the far side"],
      patrons: ["a warlock who wants to break his pact", "a haunted noblewoman", "an Evenfall-touched hermit", "a priest who studies the far side", "a stranger who casts no shadow"],
    },
    Generic: {
      makerAdjectives: ["skilled", "forgotten", "careful", "gifted", "unknown"],
      makers: ["craftsman", "artisan", "maker", "master of the trade", "journeyman"],
      places: ["a workshop no one remembers", "a town long since renamed", "a crossroads market", "a small city by the sea", "a valley settlement in the hills"],
      motifs: ["careful, simple lines", ["a maker's mark that has almost worn away", "marked"], "the quality of work that needs no decoration",
        ["small repairs made by a later, less skilled hand", "marked"], "a pattern common enough to belong anywhere"],
      clues: ["a worn maker's mark", "a scratched set of initials", "a repair in an unusual metal", "a scrap of old writing", "a symbol scratched in haste"],
      patrons: ["a nervous collector", "a local lord", "an old woman at the crossroads inn", "a temple clerk", "a merchant with something to hide"],
    },
  };

  // Item lore by age: two halves of the age sentence and a physical trace.
  var AGE_PROFILES = {
    Recent: {
      first: ["It cannot be more than a season old", "It was made this very year", ["It is fresh from the workshop", "fresh unused"], ["It is barely broken in", "unused"], ["It is so new it has hardly been used", "unused fresh"]],
      second: [["and the tool marks on it are still sharp", "fresh metalwork"], ["and it still smells of the workshop", "fresh"], ["yet someone has already scratched a name into it", "marked"], "and no story has had time to settle on it", "though it has already changed hands once"],
      traces: [["A faint sheen of workshop oil still clings to it.", "fresh metalwork"], ["A merchant's paper tag is still tied to it with string.", "unused"], ["Not a single scratch mars it yet.", "flawless"], ["The polish is still bright in every groove.", "fresh clean flawless"], ["A fingerprint of soot from the workshop fire remains near one edge.", "marked"]],
    },
    "1\u201310 years": {
      first: ["It was made only a few years ago", "It has seen a handful of winters", "It is young as such things go", "It belongs to the present generation", "It is a few years old at most"],
      second: [["and it shows the first honest marks of use", "marked"], "yet it already carries a small legend of its own", "and its first owner is probably still alive", "though it has travelled further than most people", "and the maker may still be at work"],
      traces: [["A few light scratches show where it has been used well.", "marked"], ["The shine has dulled a little where it is most often touched.", "marked"], "A blob of sealing wax on it still bears its first owner's seal.", ["Someone has repaired a small crack with care.", "marked"], ["Dust of a single road still clings in its corners.", "dirty"]],
    },
    "10\u201360 years": {
      first: ["It has lasted for decades", "It is older than most of those who now handle it", ["It has seen a lifetime of use", "worn"], "It comes from the days of the last war", "It dates from a generation ago"],
      second: ["and it has outlived at least one owner", ["and it bears the marks of many hands", "worn marked"], ["and it has been mended more than once", "marked"], "and its style is already out of fashion", "and old folk still remember the name of its maker"],
      traces: [["Its surfaces are softened by the grip of many hands.", "worn"], ["An old repair in a different metal holds one part together.", "marked metalwork"], "Its colour has deepened the way only years can deepen it.", ["A date scratched into it is half worn away.", "marked"], "It carries the faint scent of old wool and cedar chests."],
    },
    "100\u2013600 years": {
      first: ["It is centuries old", "It was old before the present kingdom was founded", "It belongs to an age the chronicles barely remember", "It has passed through many generations", "It comes from a time of different kings"],
      second: ["and its style has not been made for hundreds of years", "and it has outlasted the dynasty that ordered it", "and it was already thought precious when your grandparents were young", "yet it has endured remarkably well", "and scholars would argue over its exact century"],
      traces: [["Its edges have been rounded by the touch of generations.", "worn"], ["A patina as dark as old honey covers it.", "marked"], "The script on it is in an older form of the language.", ["Tiny cracks run through its oldest parts like lines on a palm.", "marked"], ["Generations of polishing have worn its decorations smooth.", "worn"]],
    },
    "1000\u20136000 years": {
      first: ["It is unimaginably old", "It was made before the first cities of the valley rose", "It comes from an age only legends remember", "It predates every kingdom now on the map", "It was old when the oldest temple was young"],
      second: ["and no living tradition recognises its style", "and it should have crumbled to dust long ago", "yet some power has kept it whole", "and its makers' people are long gone", "and every scholar who sees it says something different"],
      traces: [["It is covered with a fine crust that no cleaning fully removes.", "dirty"], "It is strangely light, as if time had hollowed it out.", "Its symbols belong to an alphabet no one reads any more.", ["It is cold and faintly dusty even when freshly wiped.", "dusty"], ["Its shape has softened like a stone on a riverbed.", "worn"]],
    },
    Uncertain: {
      first: ["Its age is impossible to judge", "No one can say how old it is", "It seems old and new at the same time", "Even the learned cannot date it", "Its years refuse to show"],
      second: ["and every expert gives a different answer", "and it seems to change a little with each appraisal", "as if time did not touch it in the usual way", "and its style matches no known period", "and the story of its making has been lost entirely"],
      traces: [["It bears no wear that betrays its years.", "unused flawless"], ["Dust never seems to settle on it.", "clean"], ["Its marks look both fresh and ancient, depending on the light.", "marked"], "It carries neither the patina of age nor the shine of the new.", ["Even the scratches on it seem to have been placed deliberately.", "marked"]],
    },
  };

  // Item lore by condition: the two halves of the condition sentence.
  var CONDITION_PROFILES = {
    "Very worn": {
      first: [["Hard use has rubbed it down to its bare bones", "worn"], ["It is battered and scarred from long service", "worn marked years"], ["Little of its first finish remains", "worn"], ["It looks as if it has been through a war", "worn marked"], ["Years of rough handling have left it in a sorry state", "worn years"]],
      second: ["yet whatever power it holds has not faded", "but it still does exactly what it was made to do", "and only its magic seems to hold it together", "though its worth lies in more than its looks", "and it would fetch little from a merchant who did not know better"],
    },
    Worn: {
      first: [["It shows plenty of use", "worn"], ["It is worn from honest service", "worn"], ["Its surface is scuffed and dulled", "worn marked"], ["Several owners have left their marks on it", "worn marked years"], ["It has clearly been carried a long way", "worn"]],
      second: ["but it is still sound", "and it has been cared for, if not pampered", "yet nothing important is broken", ["and its wear speaks of a working life", "years"], ["though a good cleaning would help it", "dirty"]],
    },
    "Slightly worn": {
      first: ["It has been used, but not much", "It shows only the lightest wear", "It has been treated with respect", ["A few small scratches mark it", "marked"], "It is in good, honest condition"],
      second: ["and it has plainly been well cared for", "and it would please any buyer", "and it could pass for nearly new", ["and its owner kept it clean and oiled", "clean metalwork"], "as if it spent more time on display than in use"],
    },
    Dirty: {
      first: [["It is caked in grime", "dirty"], ["Mud and soot cover much of it", "dirty"], ["It has lain forgotten in a filthy place", "dirty years"], ["Dirt fills every groove and seam", "dirty"], ["It smells of damp cellars and old straw", "dirty"]],
      second: [["but beneath the filth it is in fine shape", "dirty"], ["and no one has cleaned it in years", "dirty years"], ["though a careful wash may reveal more than expected", "dirty"], ["and its true colours are hidden under the dirt", "dirty"], "and whoever dropped it clearly left in a hurry"],
    },
    Dusty: {
      first: [["A thick layer of dust covers it", "dusty"], ["It has clearly spent years on a forgotten shelf", "dusty years"], ["It has waited a long time untouched", "years"], ["Cobwebs still cling to it", "dusty"], ["It was found in a sealed chest or a quiet tomb", "years"]],
      second: ["but underneath it is well preserved", ["and it has not been held by anyone in a long time", "years"], ["and dust rises from it at the slightest touch", "dusty"], "and it seems almost glad to be carried again", "yet it is otherwise untouched by time"],
    },
    Perfect: {
      first: [["It is flawless", "flawless"], ["It looks as if it left the maker's hands this morning", "flawless"], ["Not a single mark spoils it", "flawless"], ["It gleams as if freshly polished", "flawless clean"], ["It is in perfect condition", "flawless"]],
      second: ["which is strange for something with its history", "as if something has been keeping it safe", "and it seems to resist every scratch", "and even a jeweller's lens finds no fault", "in a way that makes some holders uneasy"],
    },
  };

  // Item lore by item type: the purpose it was made for and the circumstance of a later keeper.
  var ITEM_TYPE_PROFILES = {
    Wielded: {
      purposes: ["made to hold a mountain pass against raiders", "made for a champion who had sworn to end a blood feud", "made as the prize of a tournament no one now remembers",
        "made to arm the guard of a temple treasury", "made for a young noble's first campaign"],
      circumstances: ["after a battle that emptied three villages", "when the old wars ended", "after a duel fought over a broken promise", "during a long retreat through the hills", "when its first bearer fell in a skirmish"],
    },
    Worn: {
      purposes: ["made to be worn at a royal wedding", "made to protect a messenger on dangerous roads", "made as a gift of love that was never returned",
        "made to mark the rank of a guild master", "made to be worn by a priestess in her rites"],
      circumstances: ["after a long illness took its first wearer", "when a family fell on hard times", "after a wedding that ended in scandal", "during a plague winter", "when a guild was dissolved and its treasures sold"],
    },
    Consumable: {
      purposes: ["brewed to aid the wounded of a long siege", "prepared for a healer's travelling chest", "brewed as a wedding gift for a wealthy house",
        "prepared for an expedition into dangerous country", "made as a remedy for a noble's secret affliction"],
      circumstances: ["after the healer who made it vanished", "when an apothecary's shop was sold off", "after an expedition returned with only half its members", "during a famine", "when a noble house emptied its stores"],
    },
    Valuable: {
      purposes: ["meant as a dowry gift between two rival houses", "set aside as payment for a debt that was never collected", "commissioned to decorate a merchant's hall",
        "made as a token of friendship between two cities", "kept as the pride of a private collection"],
      circumstances: ["after a merchant house went bankrupt", "when a collection was broken up by heirs", "after a robbery that was never solved", "during the sack of a manor", "when a debt finally came due"],
    },
    Wondrous: {
      purposes: ["made to solve a problem its maker never explained", "made to win the favour of a demanding patron", "made for a wizard who wanted something no one else had",
        "made as the masterpiece of a long apprenticeship", "made to guard a secret that has since been lost"],
      circumstances: ["after its maker's tower burned", "when a wizard's estate was auctioned off", "after an experiment went badly wrong", "during the chaos of a city fire", "when a cult was driven out of the capital"],
    },
  };

  var OWNER_ROLES = [
    "a border captain", "a travelling merchant", "a young priestess", "a tavern keeper with a past", "a famous thief",
    "a minor noble of the river country", "a wandering scholar", "a ship's captain", "a hedge wizard", "a retired adventurer",
  ];

  var OWNER_FATES = [
    "was last seen riding north with it and never returned", "kept it hidden for thirty years and told no one why", "lost it in a game of dice and spent years trying to win it back",
    "died peacefully in bed with it close at hand", "sold it in a hurry the night before fleeing the city", "buried it with a dead friend, though it did not stay buried",
    "swore it brought luck until the day that luck ran out", "gave it away to a stranger and refused ever to speak of it", "vanished from a locked room, leaving only it behind",
    "was found asleep beside it in a ruin and could not say how she got there",
  ];

  var FOLKLORE_SIGNS = [
    "when it is left out under a full moon", "whenever it is carried over running water", "when its owner is about to be betrayed", "if it is ever held by a liar",
    "whenever a storm is coming", "when it is taken into a graveyard", "if it is passed from one hand to another without a word", "when it feels warm to the touch",
    "whenever a child laughs near it", "if it is brought into a temple",
  ];

  var FOLKLORE_MEANINGS = [
    "it remembers the last hand that held it in anger", "a death is coming to the house that keeps it", "it longs to return to the place it was made",
    "it will soon choose a new owner", "its maker's spirit is watching", "good fortune follows for a day and a night", "an old debt is about to be called in",
    "someone far away is thinking of its owner", "a door somewhere has opened that should have stayed shut", "its magic will grow stronger before the year is out",
  ];

  // Adventure hooks: a d66 table of verb and subject lists, with the rows that phrase their own
  // missions for some subjects.
  var QUEST_TABLE = {
    11: { verbs: ["Recover", "Retrieve"], subjects: ["a stolen reliquary from a bandit camp", "a lost heirloom from a sunken barge", "the ledger of a murdered moneylender"] },
    12: { verbs: ["Escort", "Guard"], subjects: [["a travelling healer", "through plague country"], ["a pilgrim caravan", "across the marshes"], ["a young heir", "on the road to the capital"]] },
    13: { verbs: ["Find", "Track down"], subjects: ["a missing apprentice", "the thief who first sold the item", "a hermit who knew the item's maker"] },
    14: { verbs: ["Destroy", "Shatter"], subjects: ["a cursed idol in a hill shrine", "the seal on a forbidden crypt", "a mirror that shows the future"] },
    15: { verbs: ["Investigate", "Look into"], subjects: ["strange lights over the old mill", "a string of disappearances on the north road", "the silence of a village that stopped trading"] },
    16: { verbs: ["Deliver", "Carry"], subjects: [["a sealed letter", "to a rebel lord"], ["a chest of medicine", "to a snowed-in monastery"], ["a ransom", "to a band of outlaws"]] },
    21: { verbs: ["Protect", "Defend"], subjects: [["a lonely mill", "from nightly raids"], ["a frightened witness", "until the trial"], ["an old orchard", "from a blight that walks"]] },
    22: { verbs: ["Explore", "Map"], subjects: ["a newly opened cave system", "the drowned quarter of an old city", "a valley that appears only in fog"] },
    23: { verbs: ["Rescue", "Free"], subjects: ["prisoners from a slaver's hulk", "a knight held for ransom", "villagers taken by goblins"] },
    24: { verbs: ["Hunt", "Slay"], subjects: ["a beast that takes sheep and shepherds alike", "a wyvern nesting above the pass", "a wolf pack led by something clever"] },
    25: { verbs: ["Steal", "Lift"], subjects: ["a letter from a countess's desk", "a key from a jailer's belt", "a map from a rival company"] },
    26: { verbs: ["Unmask", "Expose"], subjects: ["a spy in the duke's household", "the cult behind the market fires", "a false prophet"] },
    31: { verbs: ["Cleanse", "Purify"], subjects: ["a poisoned well", "a haunted chapel", "a grove where nothing grows"] },
    32: {
      verbs: ["Accompany", "Shadow"], subjects: [["a diplomat", "to a hostile court"], "a courier who may be a traitor", "a pilgrim who keeps a secret"],
      ownVerbs: ["accompany", "shadow", "keep watch over"],
      phrases: { "a diplomat to a hostile court": "see a diplomat safely to a hostile court and home again" },
    },
    33: {
      verbs: ["Hold", "Keep"], subjects: [["a ford", "against an army"], ["a lonely tower", "for three nights"], ["a narrow bridge", "until help arrives"]],
      ownVerbs: ["hold", "defend"],
      phrases: { "a lonely tower for three nights": "hold a lonely tower for three nights against whatever comes out of the marsh" },
    },
    34: {
      verbs: ["Bargain for", "Trade for"], subjects: ["a cure from a witch of the fens", "safe passage from pirates", "a name from a faerie queen"],
      ownVerbs: ["bargain for", "trade for", "haggle for"],
      phrases: { "a name from a faerie queen": "bargain with a faerie queen for a name she would rather keep" },
    },
    35: {
      verbs: ["Wake", "Rouse"], subjects: ["a sleeping giant", "a knight who swore to return", "an old god's guardian"],
      ownVerbs: ["wake", "rouse"],
      phrases: { "a knight who swore to return": "wake the knight who swore to return when the kingdom needed him" },
    },
    36: { verbs: ["Negotiate with", "Make peace with"], subjects: ["the river trolls who demand a toll", "a feuding clan of hill folk", "a dragon who wants to be left alone"] },
    41: { verbs: ["Return", "Bring back"], subjects: [["a holy relic", "to its rightful shrine"], ["a runaway bride", "to her family"], ["a stolen griffin egg", "to its nest"]] },
    42: { verbs: ["Seek out", "Consult"], subjects: ["the oracle of the salt flats", "a dying sage in the high tower", "the ghost of the item's last owner"] },
    43: {
      verbs: ["Lay to rest", "Bury"], subjects: ["a restless king", "the dead of a forgotten battlefield", "a ghost who cannot remember her name"],
      ownVerbs: ["lay to rest", "give peace to"],
      phrases: { "a ghost who cannot remember her name": "help a ghost remember her name so that she can finally rest" },
    },
    44: { verbs: ["Infiltrate", "Sneak into"], subjects: ["a masked ball at the governor's palace", "a thieves' guild meeting", "a closed monastery"] },
    45: { verbs: ["Avenge", "Seek justice for"], subjects: ["a murdered village elder", "the crew of a ship burned at anchor", "a friend betrayed in the mountains"] },
    46: { verbs: ["Break", "Lift"], subjects: ["a curse on a noble family", "a spell that holds a town asleep", "a binding on a captive spirit"] },
    51: { verbs: ["Collect", "Gather"], subjects: ["rare herbs from a giant's garden", "the debts owed to a dead merchant", "the scattered pages of a spellbook"] },
    52: { verbs: ["Capture", "Catch"], subjects: ["a shapechanger loose in the city", "an escaped prisoner", "a living statue that walked out of a temple"] },
    53: {
      verbs: ["Warn", "Alert"], subjects: [["a distant village", "of a coming raid"], ["the king", "of a plot against him"], ["a ship's crew", "of a reef that moves"]],
      ownVerbs: ["warn", "alert"],
      phrases: { "the king of a plot against him": "reach the king with word of a plot before the plotters reach the party" },
    },
    54: { verbs: ["Survey", "Scout"], subjects: ["an enemy camp in the forest", "the road ahead of an army", "a ruined fortress rumoured to be occupied"] },
    55: { verbs: ["Salvage", "Raise"], subjects: ["the cargo of a wreck on the reef", "a bell from the bottom of a lake", "the treasury of a sunken keep"] },
    56: { verbs: ["Restore", "Repair"], subjects: ["a broken ward around a village", "the old bridge over the gorge", "the standing stones of a sacred ring"] },
    61: { verbs: ["Outwit", "Outsmart"], subjects: ["a sphinx guarding a mountain road", "a goblin king who loves riddles", "a devil with a contract"] },
    62: { verbs: ["Smuggle", "Sneak"], subjects: [["a band of refugees", "over the border"], ["a banned book", "into the city"], ["a prince", "out of his own castle"]] },
    63: {
      verbs: ["Steal back", "Recover"], subjects: ["a dead woman's diary", "a temple's stolen bell", "a child's lost toy from a troll"],
      ownVerbs: ["steal back", "win back"],
      phrases: { "a child's lost toy from a troll": "win back a child's lost toy from a troll who has grown fond of it" },
    },
    64: { verbs: ["Win", "Take first place in"], subjects: ["a tournament of champions", "a contest of bards", "the great horse race at midsummer"] },
    65: {
      verbs: ["Challenge", "Face"], subjects: ["a champion at the ring of stones", "a knight who blocks the bridge", "a witch in her own house"],
      ownVerbs: ["challenge", "face", "confront"],
      phrases: { "a knight who blocks the bridge": "get past the black knight who has blocked the bridge for a year and a day" },
    },
    66: { verbs: ["Banish", "Drive out"], subjects: [["a demon", "from a miller's daughter"], ["the spirits", "of a flooded manor"], ["a swarm of stirges", "from a belfry"]] },
  };

  var HOOK_TIES = [
    "{Clue} on the {item} is the only lead anyone has to {subject}.",
    "Whoever follows {clue} will find that it leads straight towards {subject}.",
    "The patron is certain that the {item} and {subject} share a history.",
    "Those who know how to read {clue} have tied it to {subject} before.",
    "The {item} itself seems to stir whenever talk turns to {subject}.",
  ];

  var HOOK_STAKES = [
    "If nothing is done before the next new moon, the chance will be gone for good.",
    "Others are already looking, and they are not gentle people.",
    "The reward is generous, but failure would make a powerful enemy.",
    "Lives depend on it, whether or not the patron admits it.",
    "Whoever succeeds will learn far more about the item than anyone alive now knows.",
  ];

  var HOOK_FRAMINGS = [
    "A notice nailed to the door of the crossroads inn offers a fair purse to anyone who will",
    "A stranger who overhears the party talking about the item offers them unrelated work: to",
    "The local reeve is desperate for someone, anyone, to",
    "Word in the market is that a rich merchant will pay well to anyone willing to",
    "A temple is quietly looking for capable people to",
  ];

  var AGE_WORDS = {
    Recent: "recent",
    "1\u201310 years": "young",
    "10\u201360 years": "decades-old",
    "100\u2013600 years": "centuries-old",
    "1000\u20136000 years": "ancient",
    Uncertain: "undatable",
  };

  var ORIGIN_PHRASES = {
    Human: "plainly human",
    Elven: "unmistakably elven",
    Dwarven: "solidly dwarven",
    "Uncertain, exotic": "foreign and exotic",
    "Evenfall, otherworldly": "not of this world at all",
  };

  // ---------------------------------------------------------------------------------------------
  // The roll log

  function record(log, tableName, rollType, roll, outcome) {
    log.push({
      tableName: tableName,
      rollType: rollType,
      rolledValue: roll.value,
      rollRolls: roll.rolls.slice(),
      outcome: outcome,
    });
  }

  function direct(log, tableName, value, outcome) {
    log.push({ tableName: tableName, rollType: "Direct", rolledValue: value, rollRolls: [], outcome: outcome });
  }

  function quoteCoreName(row) {
    return row.baseType + (row.coreName ? " (" + row.coreName + ")" : "");
  }

  // ---------------------------------------------------------------------------------------------
  // The item being built

  function newItem() {
    return {
      id: randomId(7),
      name: "",
      itemType: "",
      baseType: "",
      coreName: "",
      prefixes: [],
      suffixes: [],
      effects: [],
      negativeEffects: [],
      valueText: "",
      styleCondition: "",
      styleOrigin: "",
      styleAge: "",
      classRequirement: "",
      rollLog: [],
      timestamp: "",
      lore: "",
    };
  }

  function addEffect(item, effect) {
    if (effect && effect !== "Nothing") item.effects.push(effect);
  }

  function addSuffix(item, suffix) {
    if (suffix) item.suffixes.push(suffix);
  }

  // ---------------------------------------------------------------------------------------------
  // Table E sequence and Table K

  function rollTableK(item, forcedClass) {
    var log = item.rollLog;
    var className;
    if (forcedClass && TABLE_K_CLASSES.indexOf(forcedClass) >= 0) {
      className = forcedClass;
      direct(log, "Table K (Class)", TABLE_K_CLASSES.indexOf(className) + 1, "Class Focus -> " + className);
    } else {
      var index = pickIndex(TABLE_K_CLASSES.length);
      className = TABLE_K_CLASSES[index];
      direct(log, "Table K (Class)", index + 1, "Class chosen at random -> " + className);
    }
    var roll = roll2d6();
    var row = TABLE_K[className][roll.value - 2];
    record(log, "Table K (" + className + ")", "2d6", roll, "Rolled " + roll.value + " -> " + row[0] + " (" + row[1] + ")");
    item.effects.push("[" + className + " Class Specific Effect]: " + row[0]);
    addSuffix(item, row[1]);
  }

  function runTableESequence(item, options) {
    var log = item.rollLog;
    for (var pass = 1; pass <= TABLE_E_MAX_PASSES; pass++) {
      var tableRoll = roll1d6();
      var tableKey = tableRoll.value <= 2 ? "E1" : tableRoll.value <= 4 ? "E2" : "E3";
      record(log, "Table E (Sub-table)", "1d6", tableRoll, "Pass " + pass + " of " + TABLE_E_MAX_PASSES + ": rolled " + tableRoll.value + " -> Table " + tableKey);
      var roll = rollD66();
      var row = d66Row(TABLE_E[tableKey], roll.value);
      var prefix = row[0];
      var effect = row[1];
      var tableName = "Table " + tableKey + " (Magical Prefix)";
      if (item.effects.indexOf(effect) >= 0 || item.prefixes.indexOf(prefix) >= 0) {
        record(log, tableName, "d66", roll, "Rolled " + roll.value + " -> Duplicate of " + prefix + " (" + effect + "), nothing added; the pass is used up");
        continue;
      }
      record(log, tableName, "d66", roll, "Rolled " + roll.value + " -> " + prefix + ": " + effect);
      item.effects.push(effect);
      item.prefixes.push(prefix);
      var next = roll1d6();
      if (next.value <= 3) {
        record(log, "Table E (Continue)", "1d6", next, "Rolled 1-3 -> No further magical prefix");
        return;
      }
      if (next.value === 6) {
        record(log, "Table E (Continue)", "1d6", next, "Rolled 6 -> Moving to Table K for a class-specific effect");
        rollTableK(item, options.forcedClass);
        return;
      }
      if (pass === TABLE_E_MAX_PASSES) {
        record(log, "Table E (Continue)", "1d6", next, "Rolled 4-5 -> The limit of " + TABLE_E_MAX_PASSES + " passes is reached, no further magical prefix");
        return;
      }
      record(log, "Table E (Continue)", "1d6", next, "Rolled 4-5 -> Another pass on Table E for an extra magical prefix");
    }
  }

  function extraRoll(item, options, tableName) {
    var roll = roll1d6();
    if (roll.value >= 4) {
      record(item.rollLog, tableName, "1d6", roll, "Rolled 4-6 -> Moving to Table E for extra magical prefix");
      runTableESequence(item, options);
    } else {
      record(item.rollLog, tableName, "1d6", roll, "Rolled 1-3 -> No extra magical prefix");
    }
  }

  // ---------------------------------------------------------------------------------------------
  // Item types

  function rollWielded(item, options) {
    var roll = rollD66();
    var row = d66Row(TABLE_B, roll.value);
    item.baseType = row.baseType;
    item.coreName = row.coreName;
    if (row.next === "E") {
      record(item.rollLog, "Table B (Wielded Objects)", "d66", roll, "Rolled " + roll.value + " -> " + quoteCoreName(row) + ", " + row.subcategory + " -> Moving to Table E");
      runTableESequence(item, options);
      return;
    }
    record(item.rollLog, "Table B (Wielded Objects)", "d66", roll, "Rolled " + roll.value + " -> " + quoteCoreName(row) + ", " + row.subcategory + " -> Moving to Table C");
    item.effects.push(SILVER_WEAPON_EFFECT);
    var effectRoll = rollD66();
    var effect = d66Row(TABLE_C, effectRoll.value);
    record(item.rollLog, "Table C (Weapon Effects)", "d66", effectRoll, "Rolled " + effectRoll.value + " -> " + effect.effect + " (" + effect.suffix + ")");
    addEffect(item, effect.effect);
    addSuffix(item, effect.suffix);
    extraRoll(item, options, "Weapon Extra Roll trigger");
  }

  function armorRow(table, sum) {
    for (var i = 0; i < table.rows.length; i++) {
      if (sum >= table.rows[i].from && sum <= table.rows[i].to) return table.rows[i];
    }
    return table.rows[0];
  }

  function rowEffectText(row) {
    return row.effect === "Nothing" ? "Nothing" : row.effect + (row.suffix ? " (" + row.suffix + ")" : "");
  }

  function rollArmorTable(item, tableKey) {
    var table = ARMOR_TABLES[tableKey];
    var roll = roll2d6();
    var row = armorRow(table, roll.value);
    record(item.rollLog, table.name, "2d6", roll, "Rolled " + roll.value + " -> " + rowEffectText(row));
    addEffect(item, row.effect);
    addSuffix(item, row.suffix);
    if (row.reroll) {
      var again = roll2d6();
      while (again.value === 8) again = roll2d6();
      var other = armorRow(table, again.value);
      record(item.rollLog, table.name + " (Reroll)", "2d6", again, "Rolled " + again.value + " -> " + rowEffectText(other));
      addEffect(item, other.effect);
      addSuffix(item, other.suffix);
    } else if (row.both) {
      addEffect(item, armorRow(table, 10).effect);
      addEffect(item, armorRow(table, 11).effect);
    }
    return table;
  }

  function rollWorn(item, options) {
    var roll = rollD66();
    var row = d66Row(TABLE_D, roll.value);
    item.baseType = row.baseType;
    item.coreName = row.coreName;
    var nextName = row.next === "E" ? "Table E" : "Table " + row.next;
    record(item.rollLog, "Table D (Worn Objects)", "d66", roll, "Rolled " + roll.value + " -> " + quoteCoreName(row) + ", " + row.category + " -> Moving to " + nextName);
    if (row.next === "E") {
      runTableESequence(item, options);
      return;
    }
    var table = rollArmorTable(item, row.next);
    extraRoll(item, options, table.trigger);
  }

  function tableFRow(value) {
    for (var i = 0; i < TABLE_F.length; i++) {
      if (value >= TABLE_F[i].from && value <= TABLE_F[i].to) return TABLE_F[i];
    }
    return null;
  }

  function tableGRow(sum) {
    for (var i = 0; i < TABLE_G.length; i++) {
      if (sum >= TABLE_G[i].from && sum <= TABLE_G[i].to) return TABLE_G[i];
    }
    return null;
  }

  function failure(message, roll) {
    var error = new Error(message);
    error.roll = roll;
    return error;
  }

  // A wondrous item's own kind, the object its Table J line names: "Magic rope", "Dragonslayer weapon".
  function wondrousKind(item) {
    var effect = (item.effects || []).filter(function (text) {
      return text.indexOf(WONDROUS_EFFECT_PREFIX) === 0;
    })[0];
    if (!effect) return "";
    return collapse(effect.slice(WONDROUS_EFFECT_PREFIX.length).split(":")[0].replace(/\([^)]*\)/g, ""));
  }

  var MINOR_WORDS = ["of", "the", "a", "an", "and"];

  function titleCase(text) {
    return text
      .split(" ")
      .map(function (word, i) {
        return i > 0 && MINOR_WORDS.indexOf(word) >= 0 ? word : capitalize(word);
      })
      .join(" ");
  }

  function rollWondrous(item) {
    item.itemType = "Wondrous";
    item.baseType = "Wondrous item";
    item.coreName = "Artifact";
    var roll = rollD66();
    var text = d66Row(TABLE_J, roll.value);
    record(item.rollLog, "Table J (Wondrous Items)", "d66", roll, "Rolled " + roll.value + " -> " + text);
    item.effects.push(WONDROUS_EFFECT_PREFIX + text);
    item.effects.push(WONDROUS_ACTION_EFFECT);
  }

  function rollNegative(item) {
    var roll = rollD66();
    var row = d66Row(TABLE_H, roll.value);
    record(item.rollLog, "Table H (Negative Effects)", "d66", roll, "Rolled " + roll.value + " -> " + row.effect + " (" + row.suffix + ")");
    item.negativeEffects.push(row.effect);
    addSuffix(item, row.suffix);
  }

  function rollConsumable(item, options) {
    var tempF;
    if (options.forcedType === "Wondrous") {
      var die = d6();
      tempF = { value: 60 + die, rolls: [6, die] };
    } else {
      tempF = rollD66();
      if (options.forcedType === "Consumable") {
        while (tempF.value >= 61) tempF = rollD66();
      }
    }
    var row = tableFRow(tempF.value);
    if (!row) throw failure("Failed to map consumable roll " + tempF.value, tempF);
    record(item.rollLog, "Table F (Consumable Type)", "d66", tempF, "Rolled " + tempF.value + " -> " + quoteCoreName(row) + (row.wondrous ? " -> Moving to Table J" : ""));
    if (row.wondrous) {
      rollWondrous(item);
      return;
    }
    item.itemType = "Consumable";
    item.baseType = row.baseType;
    item.coreName = row.coreName;
    item.effects.push(CONSUMABLE_EFFECT);
    var high = roll1d6();
    if (high.value === 6) {
      record(item.rollLog, "Consumable High roll", "1d6", high, "Rolled 6 -> Ecstatic: the consumable causes the HIGH condition");
      item.prefixes.push("Ecstatic");
      item.effects.push(HIGH_EFFECT);
    } else {
      record(item.rollLog, "Consumable High roll", "1d6", high, "Rolled 1-5 -> No HIGH condition");
    }
    var gRoll = roll2d6();
    var effectRow = tableGRow(gRoll.sum);
    if (!effectRow) throw failure("Failed to map consumable effect roll " + gRoll.sum, gRoll);
    record(item.rollLog, "Table G (Consumable Effect)", "2d6", gRoll, "Rolled " + gRoll.sum + " -> " + effectRow.text);
    addSuffix(item, effectRow.suffix);
    effectRow.actions.forEach(function (action) {
      if (action === "heal") {
        var heal = roll1d6();
        var totalHeal = heal.value + 2;
        record(item.rollLog, "Healing (1d6+2)", "1d6", heal, "Rolled " + heal.value + " -> Heals " + totalHeal + " HP");
        item.effects.push("Heals " + totalHeal + " HP (rolled 1d6 = " + heal.value + " + 2)");
      } else if (action === "focus") {
        item.effects.push("Gives 1 Focus.");
      } else if (action === "E") {
        runTableESequence(item, options);
      } else if (action === "H") {
        rollNegative(item);
      }
    });
  }

  function rollValuable(item) {
    var roll = rollD66();
    var row = d66Row(TABLE_I, roll.value);
    var worth = rollCoinWorth(row.formula);
    record(item.rollLog, "Table I (Valuables)", "d66", roll, "Rolled " + roll.value + " -> " + row.name + " (" + row.formula + "), worth " + worth.text);
    item.itemType = "Valuable";
    item.baseType = row.name;
    item.coreName = row.name;
    item.valueText = worth.text;
    item.effects.push("Valuable item: " + row.name);
    item.effects.push("Market Value: " + worth.text);
  }

  function rollRitual(item) {
    var index = pickIndex(RITUALS.length);
    var name = RITUALS[index];
    record(item.rollLog, "Ritual", "1d72", { value: index + 1, rolls: [index + 1] }, "Rolled " + (index + 1) + " -> " + name);
    item.itemType = "Ritual";
    item.baseType = "Ritual";
    item.coreName = name;
  }

  // ---------------------------------------------------------------------------------------------
  // Style (Table L) and the name

  function uniqueParts(list) {
    var seen = [];
    list.forEach(function (part) {
      var text = typeof part === "string" ? part.trim() : "";
      if (text && seen.indexOf(text) < 0) seen.push(text);
    });
    return seen;
  }

  function addStylePart(item, row) {
    if (row.prefix && row.suffix) {
      if (item.prefixes.length <= item.suffixes.length) item.prefixes.push(row.prefix);
      else item.suffixes.push(row.suffix);
    } else if (row.prefix) {
      item.prefixes.push(row.prefix);
    } else if (row.suffix) {
      item.suffixes.push(row.suffix);
    }
    item.prefixes = uniqueParts(item.prefixes);
    item.suffixes = uniqueParts(item.suffixes);
  }

  function rollStyle(item) {
    var condition = roll1d6();
    item.styleCondition = TABLE_L_CONDITION[condition.value - 1];
    record(item.rollLog, "Table L (Condition)", "1d6", condition, "Rolled " + condition.value + " -> " + item.styleCondition);
    var originRoll = roll1d6();
    var origin = TABLE_L_ORIGIN[originRoll.value - 1];
    item.styleOrigin = origin.value;
    record(item.rollLog, "Table L (Origin)", "1d6", originRoll, "Rolled " + originRoll.value + " -> " + origin.value);
    var ageRoll = roll1d6();
    var age = TABLE_L_AGE[ageRoll.value - 1];
    item.styleAge = age.value;
    record(item.rollLog, "Table L (Age)", "1d6", ageRoll, "Rolled " + ageRoll.value + " -> " + age.value);
    if (item.itemType === "Consumable") return;
    addStylePart(item, origin);
    addStylePart(item, age);
  }

  function suffixText(suffixes) {
    var parts = suffixes
      .filter(function (suffix) {
        return suffix !== "Nothing" && suffix !== "-";
      })
      .map(function (suffix) {
        return suffix.replace(/^of\s+/i, "");
      })
      .filter(function (suffix) {
        return suffix !== "";
      });
    if (parts.length === 0) return "";
    if (parts.length === 1) return "of " + parts[0];
    return "of " + parts.slice(0, -1).join(", ") + " and " + parts[parts.length - 1];
  }

  function buildName(item) {
    if (item.itemType === "Ritual") return collapse(item.coreName);
    // Every wondrous item shares the core name "Artifact"; its name carries its own kind instead.
    var core = item.itemType === "Wondrous" ? titleCase(wondrousKind(item)) || item.coreName : item.coreName;
    return collapse([item.prefixes.join(" "), core, suffixText(item.suffixes)].join(" "));
  }

  function collapse(text) {
    return String(text).replace(/\s+/g, " ").trim();
  }

  // ---------------------------------------------------------------------------------------------
  // Lore

  function capitalize(text) {
    return text.charAt(0).toUpperCase() + text.slice(1);
  }

  function withArticle(word) {
    return (/^[aeiou]/i.test(word) ? "an " : "a ") + word;
  }

  // The object as the lore names it: "this longsword", "this book on herbs", "this pair of boots".
  function objectNoun(item) {
    var base = item.itemType === "Wondrous" ? wondrousKind(item) || "artifact" : item.baseType || item.coreName || "item";
    var book = /^Book, (.+)$/.exec(base);
    if (book) return "book on " + book[1];
    if (base === "Coins") return "purse of coins";
    if (base === "Wondrous item") return "artifact";
    if (base === "Pike/Halberd") return "halberd";
    var noun = base.charAt(0).toLowerCase() + base.slice(1);
    return PAIRED.test(noun) ? "pair of " + noun : noun;
  }

  // Things worn as a pair take "this pair of", so the lore's singular sentences stay grammatical.
  var PAIRED = /^(?:[\w' -]+ )?(?:gloves|bracers|sandals|shoes|boots)\b/;
  // A potion, an ointment or a bottled cloud is never smithed or oiled; neither is a cloak or a map.
  var VESSEL_WORDS = /bottle|nectar|powder|\boil\b|\bale\b|perfume|\bink\b|elixir|ointment|essence/;
  var SOFT_WORDS = /robe|scarf|cloak|mantle|tabard|\bhat\b|painting|tapestry|\bmap\b|chart|clothing|book|pillow|rope|padded|quill/;

  // What the object itself rules out: the claims its kind stands against.
  function objectClaims(item, noun) {
    if (item.itemType === "Consumable" || VESSEL_WORDS.test(noun)) return ["vessel"];
    return SOFT_WORDS.test(noun) ? ["soft"] : [];
  }

  // Claims that cannot both be made of one object.
  var CONFLICTS = [
    ["unused", "worn"], ["fresh", "worn"], ["fresh", "dirty"], ["fresh", "dusty"], ["fresh", "years"], ["recent", "years"],
    ["flawless", "marked"], ["flawless", "worn"], ["flawless", "dirty"], ["flawless", "dusty"], ["clean", "dirty"], ["clean", "dusty"],
    ["metalwork", "vessel"], ["metalwork", "soft"],
  ];

  // A fragment is its text, or [text, its claims separated by blanks].
  function fragmentText(fragment) {
    return typeof fragment === "string" ? fragment : fragment[0];
  }

  function fragmentClaims(fragment) {
    return typeof fragment === "string" ? [] : fragment[1].split(" ");
  }

  function conflicts(a, b) {
    return CONFLICTS.some(function (pair) {
      return (pair[0] === a && pair[1] === b) || (pair[0] === b && pair[1] === a);
    });
  }

  // Proper names in a text (not its first word): "Evenfall", "Silverwood", "Amber Road".
  function namesIn(text) {
    return (String(text).slice(1).match(/\b[A-Z][a-z']+/g) || []);
  }

  // The story so far: what it has claimed about the object, and the names in the sentence being built.
  function newStory(claims) {
    return { claims: claims.slice(), names: [] };
  }

  function fits(fragment, story) {
    var text = fragmentText(fragment);
    var clash = fragmentClaims(fragment).some(function (claim) {
      return story.claims.some(function (held) {
        return conflicts(claim, held);
      });
    });
    return !clash && !namesIn(text).some(function (name) {
      return story.names.indexOf(name) >= 0;
    });
  }

  // A fragment that agrees with the story; what it claims and names becomes part of it.
  function pickFitting(list, story) {
    var fitting = list.filter(function (fragment) {
      return fits(fragment, story);
    });
    var fragment = pick(fitting.length ? fitting : list);
    story.claims = story.claims.concat(fragmentClaims(fragment));
    story.names = story.names.concat(namesIn(fragmentText(fragment)));
    return fragmentText(fragment);
  }

  // Begins a new sentence: names may come again, claims hold for the whole story.
  function nextSentence(story, opening) {
    story.names = namesIn(" " + (opening || ""));
    return story;
  }

  var lastRitualDiscovery = "";

  function discoveryAttempt(ritualName) {
    var name = ritualName || "the ritual";
    return [
      pick(RITUAL_OPENINGS).split("{R}").join(name),
      capitalize(pick(RITUAL_ERAS)) + ", it was set down by " + pick(RITUAL_AUTHORS) + ".",
      "The author " + pick(RITUAL_PURPOSES) + ".",
      pick(RITUAL_CLAIMS),
      pick(RITUAL_DOUBTS),
      pick(RITUAL_CLUES),
    ].join(" ");
  }

  // A discovery text that differs from the last one this page produced.
  function ritualDiscovery(ritualName) {
    var text = "";
    for (var attempt = 0; attempt < 4; attempt++) {
      text = discoveryAttempt(ritualName);
      if (text !== lastRitualDiscovery) break;
    }
    lastRitualDiscovery = text;
    return text;
  }

  var ORIGIN_WORDS = [["dwarf", "Dwarven"], ["elf", "Elven"], ["evenfall", "Evenfall, otherworldly"], ["exotic", "Uncertain, exotic"], ["human", "Human"]];

  function originProfileKey(origin) {
    if (Object.prototype.hasOwnProperty.call(ORIGIN_PROFILES, origin)) return origin;
    var lower = String(origin || "").toLowerCase();
    for (var i = 0; i < ORIGIN_WORDS.length; i++) {
      if (lower.indexOf(ORIGIN_WORDS[i][0]) >= 0) return ORIGIN_WORDS[i][1];
    }
    return "Generic";
  }

  function profileOf(table, key, fallback) {
    return Object.prototype.hasOwnProperty.call(table, key) ? table[key] : table[fallback];
  }

  // A subject is a noun phrase, or a noun phrase and the rest of the mission ("a ransom", "to a band
  // of outlaws"); the hook ties the item to the noun phrase alone.
  function questMission(row) {
    var entry = pick(row.subjects);
    var subject = Array.isArray(entry) ? entry[0] : entry;
    var object = Array.isArray(entry) ? entry[0] + " " + entry[1] : entry;
    if (row.ownVerbs) {
      if (row.phrases && Object.prototype.hasOwnProperty.call(row.phrases, object)) return { subject: subject, mission: row.phrases[object] };
      return { subject: subject, mission: pick(row.ownVerbs) + " " + object };
    }
    return { subject: subject, mission: pick(row.verbs).toLowerCase() + " " + object };
  }

  function adventureHook(item, origin) {
    var roll = rollD66();
    var row = QUEST_TABLE[roll.value] || QUEST_TABLE[16];
    var quest = questMission(row);
    var opening = "Adventure Hook [Quest " + roll.value + "]: ";
    if (chance() < 0.8) {
      var story = nextSentence(newStory([]), quest.mission);
      var patron = capitalize(pickFitting(origin.patrons, story));
      nextSentence(story, quest.subject + " " + objectNoun(item));
      var tie = pick(HOOK_TIES)
        .split("{Clue}").join(capitalize(pickFitting(origin.clues, story)))
        .split("{clue}").join(pickFitting(origin.clues, story))
        .split("{item}").join(objectNoun(item))
        .split("{subject}").join(quest.subject);
      return opening + patron + " asks the party to " + quest.mission + ". " + tie + " " + pick(HOOK_STAKES);
    }
    return opening + pick(HOOK_FRAMINGS) + " " + quest.mission + ". No proven link to the item is known at first.";
  }

  function itemLore(item) {
    var purposes = profileOf(ITEM_TYPE_PROFILES, item.itemType, "Wondrous");
    var origin = ORIGIN_PROFILES[originProfileKey(item.styleOrigin)];
    var age = profileOf(AGE_PROFILES, item.styleAge, "Uncertain");
    var condition = profileOf(CONDITION_PROFILES, item.styleCondition, "Slightly worn");
    var object = objectNoun(item);
    var originPhrase = Object.prototype.hasOwnProperty.call(ORIGIN_PHRASES, item.styleOrigin) ? ORIGIN_PHRASES[item.styleOrigin] : "of uncertain origin";
    var ageWord = Object.prototype.hasOwnProperty.call(AGE_WORDS, item.styleAge) ? AGE_WORDS[item.styleAge] : "poorly dated";
    // The rolled condition is drawn first and the age's words follow it, so the two never disagree.
    var story = newStory(objectClaims(item, object).concat(item.styleAge === "Recent" ? ["recent"] : []));
    var conditionSentence = pickFitting(condition.first, story) + ", " + pickFitting(condition.second, story) + ".";
    var ageSentence = pickFitting(age.first, story) + ", " + pickFitting(age.second, story) + ".";
    var trace = pickFitting(age.traces, story);
    nextSentence(story, object);
    var maker = withArticle(pick(origin.makerAdjectives)) + " " + pickFitting(origin.makers, story);
    var place = pickFitting(origin.places, story);
    nextSentence(story);
    var motif = pickFitting(origin.motifs, story);
    var paragraph = [
      "This " + object + " came from the hands of " + maker + " in " + place + ", " + pick(purposes.purposes) + ".",
      "Its workmanship is " + originPhrase + ", most clearly in " + motif + ".",
      ageSentence,
      trace,
      conditionSentence,
      "Later, " + pick(purposes.circumstances) + ", it passed to " + pick(OWNER_ROLES) + ", who " + pick(OWNER_FATES) + ".",
      "Old stories hold that " + pick(FOLKLORE_SIGNS) + ", " + pick(FOLKLORE_MEANINGS) + ".",
      "Whatever the truth, this " + ageWord + " " + object + " still holds more story than anyone has yet told.",
    ].join(" ");
    return paragraph + "\n\n" + adventureHook(item, origin);
  }

  // ---------------------------------------------------------------------------------------------
  // The generator

  function generateTreasureItem(options) {
    var settings = options && typeof options === "object" ? options : {};
    var forcedType = settings.forcedType;
    var item = newItem();
    var log = item.rollLog;

    if (forcedType === "Ritual") {
      direct(log, "Loot Type Override", 6, "Loot type set to Ritual");
      rollRitual(item);
    } else {
      var typeValue;
      if (Object.prototype.hasOwnProperty.call(FORCED_TABLE_A, forcedType)) {
        typeValue = FORCED_TABLE_A[forcedType];
        direct(log, "Table A (Item Type)", typeValue, "Loot type set to " + forcedType + " -> " + TABLE_A[typeValue]);
      } else {
        var typeRoll = roll1d6();
        typeValue = typeRoll.value;
        record(log, "Table A (Item Type)", "1d6", typeRoll, "Rolled " + typeValue + " -> " + TABLE_A[typeValue]);
      }
      var ritual = false;
      if (settings.includeRituals && !forcedType && typeValue === 6) {
        var gate = roll1d6();
        ritual = gate.value === 6;
        record(log, "Ritual Gate", "1d6", gate, ritual ? "Rolled 6 -> The valuable is a ritual" : "Rolled 1-5 -> The item stays a valuable");
      }
      if (ritual) {
        rollRitual(item);
      } else if (typeValue === 1) {
        item.itemType = "Wielded";
        rollWielded(item, settings);
      } else if (typeValue === 2) {
        item.itemType = "Worn";
        rollWorn(item, settings);
      } else if (typeValue <= 4) {
        rollConsumable(item, settings);
      } else {
        rollValuable(item);
      }
    }

    item.prefixes = uniqueParts(item.prefixes);
    item.suffixes = uniqueParts(item.suffixes);
    if (settings.includeTableLStyle && item.itemType !== "Valuable" && item.itemType !== "Ritual") rollStyle(item);
    item.name = buildName(item);
    item.lore = item.itemType === "Ritual" ? ritualDiscovery(item.coreName) : itemLore(item);
    item.timestamp = new Date().toISOString();
    if (item.negativeEffects.length === 0) delete item.negativeEffects;
    return item;
  }

  root.VaelmoorTables = {
    generateTreasureItem: generateTreasureItem,
    TABLE_K_CLASSES: TABLE_K_CLASSES.slice(),
  };
})(typeof window !== "undefined" ? window : globalThis);
