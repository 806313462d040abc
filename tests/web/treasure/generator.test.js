import { test, describe } from "node:test";
import assert from "node:assert/strict";

import { VAELMOOR_CLASSES } from "../../../web/src/data/classes.js";
import { LOOT_TYPES, generateMany, loadTreasureTables, sampleItems } from "../helpers/treasureTables.js";

const SAMPLE = sampleItems();
const items = (filter = () => true) => SAMPLE.filter(filter).map((s) => s.item);
const forced = (type) => items((s) => s.options.forcedType === type);
const logOf = (item, pattern) => item.rollLog.filter((r) => pattern.test(r.tableName));

describe("the script", () => {
  test("adds only VaelmoorTables to the window, with the generator and the eight classes", () => {
    const { tables, window, ownKeysBefore } = loadTreasureTables();
    const added = Object.getOwnPropertyNames(window).filter((key) => !ownKeysBefore.includes(key));
    assert.deepEqual(added, ["VaelmoorTables"]);
    assert.deepEqual(Object.keys(tables).sort(), ["TABLE_K_CLASSES", "generateTreasureItem"]);
    assert.deepEqual([...tables.TABLE_K_CLASSES], ["Cleric", "Diplomatic", "Fighter", "Monk", "Rogue", "Tinker", "Warlock", "Wizard"]);
  });

  test("the same seed gives the same items, apart from the time of generation", () => {
    const strip = ({ item }) => ({ ...item, timestamp: "" });
    const run = () => generateMany(loadTreasureTables(7).tables, 50, () => ({ includeTableLStyle: true, includeRituals: true })).map(strip);
    assert.deepEqual(run(), run());
  });

  test("a member missing from the options, or no options at all, rolls freely", () => {
    const { tables } = loadTreasureTables(3);
    for (const options of [undefined, null, {}, { forcedType: "Nonsense", forcedClass: "Bard" }]) {
      const item = tables.generateTreasureItem(options);
      assert.ok(["Wielded", "Worn", "Consumable", "Wondrous", "Valuable"].includes(item.itemType), item.itemType);
    }
  });
});

describe("item records", () => {
  const MEMBERS = ["id", "name", "itemType", "baseType", "coreName", "prefixes", "suffixes", "effects", "valueText",
    "styleCondition", "styleOrigin", "styleAge", "classRequirement", "rollLog", "timestamp", "lore"];

  test("every item has every member, a 7-character base-36 id, an ISO time, and negative effects only when it has some", () => {
    for (const item of items()) {
      for (const member of MEMBERS) assert.ok(member in item, `${member} missing`);
      assert.match(item.id, /^[0-9a-z]{7}$/);
      assert.equal(new Date(item.timestamp).toISOString(), item.timestamp);
      assert.equal(item.classRequirement, "");
      if ("negativeEffects" in item) assert.ok(item.negativeEffects.length > 0);
      for (const list of [item.prefixes, item.suffixes, item.effects, item.negativeEffects ?? []]) {
        assert.ok(list.every((text) => typeof text === "string" && text.trim() === text && text !== ""), JSON.stringify(list));
      }
    }
  });

  test("every roll record is well formed: its type, its dice and the value they make", () => {
    const valueOf = {
      "1d6": (dice) => dice.length === 1 && dice[0] >= 1 && dice[0] <= 6 && dice[0],
      "2d6": (dice) => dice.length === 2 && dice.every((d) => d >= 1 && d <= 6) && dice[0] + dice[1],
      d66: (dice) => dice.length === 2 && dice.every((d) => d >= 1 && d <= 6) && dice[0] * 10 + dice[1],
      "1d72": (dice) => dice.length === 1 && dice[0] >= 1 && dice[0] <= 72 && dice[0],
      Direct: (dice) => dice.length === 0,
    };
    for (const item of items()) {
      assert.ok(item.rollLog.length > 0);
      for (const roll of item.rollLog) {
        assert.deepEqual(Object.keys(roll).sort(), ["outcome", "rollRolls", "rollType", "rolledValue", "tableName"]);
        assert.ok(typeof roll.tableName === "string" && roll.tableName !== "");
        assert.ok(roll.rollType in valueOf, roll.rollType);
        assert.ok(Number.isInteger(roll.rolledValue), JSON.stringify(roll));
        const expected = valueOf[roll.rollType](roll.rollRolls);
        if (roll.rollType === "Direct") assert.ok(expected, JSON.stringify(roll));
        else if (roll.tableName === "Table F (Consumable Type)" && roll.rollRolls[0] === 6 && item.itemType === "Wondrous") {
          assert.equal(roll.rolledValue, 60 + roll.rollRolls[1]);
        } else assert.equal(roll.rolledValue, expected, JSON.stringify(roll));
        assert.match(roll.outcome, /\S/);
        assert.doesNotMatch(roll.outcome, /undefined|NaN|\[object/);
      }
    }
  });
});

describe("forced types", () => {
  test("Wondrous is always a wondrous artifact with its Table J line and the action rule", () => {
    for (const item of forced("Wondrous")) {
      assert.deepEqual([item.itemType, item.baseType, item.coreName], ["Wondrous", "Wondrous item", "Artifact"]);
      assert.match(item.effects[0], /^Wondrous effect: \S/);
      assert.equal(item.effects[1], "Activating the effects of a wondrous item requires an Action.");
      const f = logOf(item, /^Table F/)[0];
      assert.deepEqual([f.rollRolls[0], f.rolledValue >= 61 && f.rolledValue <= 66], [6, true]);
    }
  });

  test("Consumable is never wondrous, and every consumable says how it is used", () => {
    const consumables = forced("Consumable");
    assert.ok(consumables.every((item) => item.itemType === "Consumable"));
    for (const item of items((s) => s.item.itemType === "Consumable")) {
      assert.equal(item.effects[0], "Consumable: Using requires an Action. Effects last until the end of the next long rest.");
      assert.ok(logOf(item, /^Table F/)[0].rolledValue <= 56);
    }
  });

  test("Ritual is a ritual named after one of the 72 rituals, its log beginning with the override", () => {
    const rituals = forced("Ritual");
    const names = new Set();
    for (const item of rituals) {
      assert.deepEqual([item.itemType, item.baseType, item.name], ["Ritual", "Ritual", item.coreName]);
      assert.deepEqual(item.rollLog.map((r) => r.tableName), ["Loot Type Override", "Ritual"]);
      assert.equal(item.rollLog[0].rollType, "Direct");
      names.add(item.coreName);
    }
    assert.equal(names.size, 72);
    for (const name of ["Alter Self", "Fool\u2019s gold", "Mirror of the Other Self", "Rite of the Severed Thread", "Wild Echo Conjuration"]) {
      assert.ok(names.has(name), name);
    }
  });

  test("each other forced type keeps its type, and its Table A value is set, not rolled", () => {
    for (const [type, value] of [["Wielded", 1], ["Worn", 2], ["Consumable", 3], ["Wondrous", 3], ["Valuable", 5]]) {
      for (const item of forced(type)) {
        if (type !== "Wondrous") assert.equal(item.itemType, type);
        const a = item.rollLog[0];
        assert.deepEqual([a.tableName, a.rollType, a.rolledValue], ["Table A (Item Type)", "Direct", value]);
      }
    }
  });

  test("a ritual comes unasked only through the gate, after a 6 on Table A and a 6 at the gate", () => {
    const free = SAMPLE.filter((s) => !s.options.forcedType);
    for (const { options, item } of free) {
      const gate = logOf(item, /^Ritual Gate$/);
      const typeRoll = item.rollLog[0].rolledValue;
      assert.equal(gate.length, options.includeRituals && typeRoll === 6 ? 1 : 0);
      assert.equal(item.itemType === "Ritual", gate.length === 1 && gate[0].rolledValue === 6);
    }
    assert.ok(free.some((s) => s.item.itemType === "Ritual"));
  });

  test("loot of every kind comes from a free roll", () => {
    const kinds = new Set(items((s) => !s.options.forcedType).map((item) => item.itemType));
    assert.deepEqual([...kinds].sort(), [...LOOT_TYPES].sort());
  });
});

describe("names", () => {
  const suffixText = (suffixes) => {
    const parts = suffixes.filter((s) => s !== "Nothing" && s !== "-").map((s) => s.replace(/^of\s+/i, ""));
    if (parts.length === 0) return "";
    return `of ${parts.length === 1 ? parts[0] : `${parts.slice(0, -1).join(", ")} and ${parts.at(-1)}`}`;
  };

  // A wondrous item's name carries the object its Table J line names, not the shared "Artifact".
  const WONDROUS_NAMES = [
    [11, "Magic Rope"], [15, "Boots of the Soft Landing"], [21, "Nectar of the Evenfall"], [44, "Sandals of the Tide"],
    [61, "Dragonslayer Weapon"], [65, "Bard's Lute"],
  ];
  const tableJRow = (item) => item.rollLog.find((r) => r.tableName === "Table J (Wondrous Items)")?.rolledValue;
  const nameCore = (item) => (item.itemType === "Wondrous" ? WONDROUS_NAMES.find(([row]) => row === tableJRow(item))?.[1] : item.coreName);

  test("a name is its prefixes, its core name and its suffixes joined with commas and a last 'and'", () => {
    for (const item of items((s) => s.item.itemType !== "Ritual" && nameCore(s.item))) {
      const core = nameCore(item);
      const expected = [item.prefixes.join(" "), core, suffixText(item.suffixes)].join(" ").replace(/\s+/g, " ").trim();
      assert.equal(item.name, expected);
      assert.doesNotMatch(item.name, /Nothing|\s{2}|^\s|\s$| - /);
      assert.equal(item.name.split(" of ").length - core.split(" of ").length, item.suffixes.length > 0 ? 1 : 0, item.name);
    }
  });

  test("wondrous items are told apart by name: each of the 36 objects gives its own", () => {
    const plain = items((s) => s.item.itemType === "Wondrous" && s.item.prefixes.length + s.item.suffixes.length === 0);
    const byRow = new Map(plain.map((item) => [tableJRow(item), item.name]));
    assert.equal(byRow.size, 36);
    assert.equal(new Set(byRow.values()).size, 36);
    for (const [row, name] of WONDROUS_NAMES) assert.equal(byRow.get(row), name, `row ${row}`);
    for (const name of byRow.values()) assert.doesNotMatch(name, /Artifact|\(/);
  });

  test("a weapon of the Moon and of Exorcism is named '… of the Moon and Exorcism'", () => {
    const { tables } = loadTreasureTables(11);
    let item;
    for (let i = 0; i < 200000 && !item; i++) {
      const next = tables.generateTreasureItem({ forcedType: "Wielded", forcedClass: "Cleric" });
      if (next.suffixes.join("|") === "of the Moon|of Exorcism") item = next;
    }
    assert.ok(item, "no such weapon was rolled");
    assert.match(item.name, / of the Moon and Exorcism$/);
  });

  test("prefixes, suffixes and effects hold no duplicates", () => {
    for (const item of items()) {
      for (const list of [item.prefixes, item.suffixes, item.effects]) assert.equal(new Set(list).size, list.length, JSON.stringify(list));
    }
  });
});

describe("the Table E sequence", () => {
  const passesOf = (item) => logOf(item, /^Table E \(Sub-table\)$/).length;

  test("never runs past 5 passes, and a duplicate uses up its pass without adding anything", () => {
    let duplicates = 0;
    let fullRuns = 0;
    for (const item of items()) {
      assert.ok(passesOf(item) <= 5, item.name);
      if (passesOf(item) === 5) fullRuns++;
      const rows = logOf(item, /^Table E[123] \(Magical Prefix\)$/);
      const kept = rows.filter((r) => !/Duplicate/.test(r.outcome));
      duplicates += rows.length - kept.length;
      for (const r of kept) {
        const [, prefix, effect] = /^Rolled \d\d -> (.+?): (.+)$/.exec(r.outcome);
        assert.ok(item.prefixes.includes(prefix) && item.effects.includes(effect), r.outcome);
      }
      const fromE = item.prefixes.filter((p) => !["Ecstatic", "Elven", "Dwarven", "Exotic", "Evenfall", "Ancient", "Forgotten", "Eternal"].includes(p));
      assert.equal(fromE.length, kept.length, JSON.stringify(item.prefixes));
    }
    assert.ok(duplicates > 0 && fullRuns > 0, "the sample should meet duplicates and full runs");
  });

  test("Table K follows only a 6 after a new prefix, for the forced class when there is one", () => {
    const skillNames = new Map(VAELMOOR_CLASSES.map((c) => [c.name, c.skills.map((s) => s.name)]));
    for (const { options, item } of SAMPLE) {
      const k = logOf(item, /^Table K \(Class\)$/);
      const texts = item.effects.filter((e) => / Class Specific Effect\]: /.test(e));
      assert.equal(texts.length, k.length);
      if (k.length === 0) continue;
      const at = item.rollLog.indexOf(k[0]);
      assert.match(item.rollLog[at - 1].outcome, /^Rolled 6 -> /);
      const className = /-> (\w+)$/.exec(k[0].outcome)[1];
      if (options.forcedClass) assert.equal(className, options.forcedClass);
      const [, named, sentence] = /^\[(\w+) Class Specific Effect\]: (.+)$/.exec(texts[0]);
      assert.equal(named, className);
      assert.ok(skillNames.get(className).some((skill) => sentence.includes(skill)), sentence);
    }
  });
});

describe("style", () => {
  test("valuables and rituals are never styled, even when style is asked for", () => {
    for (const item of items((s) => s.options.includeTableLStyle && ["Valuable", "Ritual"].includes(s.item.itemType))) {
      assert.deepEqual([item.styleCondition, item.styleOrigin, item.styleAge], ["", "", ""]);
      assert.equal(logOf(item, /^Table L/).length, 0);
    }
  });

  test("other items get a condition, origin and age when asked, and consumables no name part from them", () => {
    for (const { options, item } of SAMPLE) {
      if (["Valuable", "Ritual"].includes(item.itemType)) continue;
      const styled = Boolean(options.includeTableLStyle);
      assert.equal(logOf(item, /^Table L/).length, styled ? 3 : 0);
      assert.equal(item.styleCondition !== "" && item.styleOrigin !== "" && item.styleAge !== "", styled);
      if (item.itemType === "Consumable") {
        assert.ok(!item.prefixes.some((p) => ["Elven", "Dwarven", "Exotic", "Evenfall", "Ancient", "Forgotten", "Eternal"].includes(p)));
      }
    }
  });

  test("an origin or age name part goes in front while the item has no more prefixes than suffixes", () => {
    const { tables } = loadTreasureTables(5);
    for (let i = 0; i < 3000; i++) {
      const item = tables.generateTreasureItem({ forcedType: "Worn", includeTableLStyle: true });
      const unstyled = { prefixes: item.prefixes.filter((p) => !["Elven", "Dwarven", "Exotic", "Evenfall", "Ancient", "Forgotten", "Eternal"].includes(p)) };
      const styleSuffixes = ["of the Forest", "of the Mountain", "of Distant Shores", "of the Beyond", "of Elders", "of Oblivion", "of Eternity"];
      const suffixes = item.suffixes.filter((s) => !styleSuffixes.includes(s));
      let p = unstyled.prefixes.length;
      let s = suffixes.length;
      const originPart = { Elven: ["Elven", "of the Forest"], Dwarven: ["Dwarven", "of the Mountain"], "Uncertain, exotic": ["Exotic", "of Distant Shores"], "Evenfall, otherworldly": ["Evenfall", "of the Beyond"] }[item.styleOrigin];
      const agePart = { "100\u2013600 years": ["Ancient", "of Elders"], "1000\u20136000 years": ["Forgotten", "of Oblivion"], Uncertain: ["Eternal", "of Eternity"] }[item.styleAge];
      for (const part of [originPart, agePart]) {
        if (!part) continue;
        const inFront = p <= s;
        assert.equal(item.prefixes.includes(part[0]), inFront, `${item.name}: ${part}`);
        assert.equal(item.suffixes.includes(part[1]), !inFront, `${item.name}: ${part}`);
        if (inFront) p++;
        else s++;
      }
    }
  });
});

describe("valuables", () => {
  // Each text shape with the arithmetic it states.
  const SHAPES = [
    [/^Master's discretion \(\?\)$/, () => true],
    [/^(\d+) coins$/, (m) => [150, 100, 120, 30, 20, 60].includes(Number(m[1]))],
    [/^(\d+) coins \(rolled 1d6 = ([1-6]) \* (50|80|60|10|30)\)$/, (m) => +m[1] === m[2] * m[3]],
    [/^(\d+) coins \(rolled 1d6 \* 20 = ([1-6]) \* 20\)$/, (m) => +m[1] === m[2] * 20],
    [/^(\d+) (coins?) \(rolled 1d6 = ([1-6])\)$/, (m) => m[1] === m[3] && (m[2] === "coin") === (m[1] === "1")],
    [/^(\d+) coins \(rolled ([234])d6 = ([1-6](?: \+ [1-6])+)\)$/, (m) => m[3].split(" + ").length === +m[2] && +m[1] === eval(m[3])],
    [/^(\d+) coins \(rolled 1d6 \* 1d6 \* (10|20|30) = ([1-6]) \* ([1-6]) \* (10|20|30)\)$/, (m) => m[2] === m[5] && +m[1] === m[3] * m[4] * m[5]],
    [/^(\d+) coins \(rolled ([23])d6 \* (10|30|40) = \(([1-6](?: \+ [1-6])+)\) \* (10|30|40)\)$/,
      (m) => m[3] === m[5] && m[4].split(" + ").length === +m[2] && +m[1] === eval(m[4]) * m[5]],
  ];

  test("every coin text has one of the formula shapes and its numbers add up", () => {
    const seen = new Set();
    for (const item of items((s) => s.item.itemType === "Valuable")) {
      const shape = SHAPES.findIndex(([pattern, holds]) => {
        const m = pattern.exec(item.valueText);
        return m && holds(m);
      });
      assert.ok(shape >= 0, item.valueText);
      seen.add(shape);
      assert.deepEqual(item.effects, [`Valuable item: ${item.baseType}`, `Market Value: ${item.valueText}`]);
      assert.equal(item.coreName, item.baseType);
    }
    assert.equal(seen.size, SHAPES.length);
  });

  test("coins come as dice, unknown worth as the master's discretion, fixed prices as they stand", () => {
    const cases = [
      ["Coins", /^\d+ coins? \(rolled (?:[1-4]d6 = |1d6 = \d \* 10\)|1d6 \* 20)/],
      ["Book, arcane", /^Master's discretion \(\?\)$/],
      ["Jawbone radiating faint magic", /^Master's discretion \(\?\)$/],
      ["Silver necklace", /^150 coins$/],
      ["Fine jewelry piece", /^\d+ coins \(rolled 1d6 \* 1d6 \* (10|20|30) = /],
      ["Precious chess set", /^\d+ coins \(rolled 3d6 \* 40 = /],
    ];
    const valuables = items((s) => s.item.itemType === "Valuable");
    for (const [name, pattern] of cases) {
      const found = valuables.filter((item) => item.baseType === name);
      assert.ok(found.length > 0, name);
      for (const item of found) assert.match(item.valueText, pattern, name);
    }
    assert.ok(items((s) => s.item.itemType !== "Valuable").every((item) => item.valueText === ""));
    assert.ok(items().some((item) => item.valueText === "1 coin (rolled 1d6 = 1)"), "a purse of one coin is one coin");
  });
});

describe("lore", () => {
  test("items get a paragraph and an adventure hook, with every slot filled", () => {
    for (const item of items((s) => s.item.itemType !== "Ritual")) {
      const [story, hook, ...rest] = item.lore.split("\n\n");
      assert.equal(rest.length, 0);
      assert.equal(story.match(/[.!?](?= |$)/g).length, 8, story);
      assert.match(hook, /^Adventure Hook \[Quest [1-6][1-6]\]: [A-Z].+\.$/);
      assert.ok(/ asks the party to /.test(hook) !== / No proven link to the item is known at first\.$/.test(hook), hook);
      assert.doesNotMatch(item.lore, /undefined|\{|\}| {2}| ,|\.\./);
    }
  });

  test("lore and discovery texts read as prose: no clumsy joins between the drawn fragments", () => {
    const joins = [
      // a place that wants "on", set after the lore's "in"
      ["place after 'in'", / in (?:the )?(?:far side|shores|mist-hung shores|[A-Za-z']+ Street)\b/],
      // an adjective that repeats the maker it describes
      ["echoing maker", /\b(?:an? )(\w{4,})\w*[ -]\1/i],
      // "written down when … by someone": the author hangs off the era's clause
      ["author after the era", /written down (?:in|when|during|at|before) [^.]* by /],
    ];
    const texts = SAMPLE.map((s) => s.item.lore);
    for (const [name, pattern] of joins) {
      const found = texts.find((text) => pattern.test(text));
      assert.equal(found, undefined, `${name}: ${found && found.match(pattern)[0]}`);
    }
  });

  test("a ritual's discovery names it and never repeats the text just before it", () => {
    const { tables } = loadTreasureTables(13);
    let last = "";
    for (let i = 0; i < 2000; i++) {
      const ritual = tables.generateTreasureItem({ forcedType: "Ritual" });
      assert.ok(ritual.lore.includes(ritual.coreName), ritual.lore);
      assert.doesNotMatch(ritual.lore, /\{R\}|undefined|Adventure Hook/);
      assert.notEqual(ritual.lore, last);
      last = ritual.lore;
    }
  });
});
