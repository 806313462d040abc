import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  generatorOptions, handMadeEntry, historyText, renameEntry, treasureMarkdown, treasureTitle, typeIcon, withoutEntry,
} from "../../../../web/src/rules/items/treasure.js";

// A rolled longsword with every part the Markdown text can show.
const blade = {
  id: "k3x9q2a",
  name: "Titan's Blade of the Moon",
  customName: "Moonbite",
  itemType: "Wielded",
  baseType: "Longsword",
  coreName: "Blade",
  effects: ["All magical weapons inflict Silver damage.", "+1 damage on a Success or Critical", "+1 STR"],
  negativeEffects: ["Causes Bleeding"],
  valueText: "",
  styleCondition: "Dusty",
  styleOrigin: "Dwarven",
  styleAge: "",
  lore: "Forged for a miner-king who never saw the surface.",
  rollLog: [
    { tableName: "Table A (Item Type)", rollType: "1d6", rolledValue: 1, rollRolls: [1], outcome: "Wielded" },
    { tableName: "Table B (Wielded)", rollType: "d66", rolledValue: 35, rollRolls: [3, 5], outcome: "Longsword" },
  ],
};

describe("a treasure as Markdown", () => {
  test("every part in its place", () => {
    assert.equal(treasureMarkdown(blade), [
      "### Moonbite",
      "*Type:* Wielded (Longsword)",
      "*Aesthetic & Origin:* Dusty | Dwarven | —",
      "",
      "**Properties & Magical Attributes:**",
      "- All magical weapons inflict Silver damage.",
      "- +1 damage on a Success or Critical",
      "- +1 STR",
      "",
      "**Dangerous Side Effects / Afflictions:**",
      "- Causes Bleeding",
      "",
      "**Lore:**",
      "*Forged for a miner-king who never saw the surface.*",
      "",
      "*Roll Audit Trail:*",
      "- Table A (Item Type): Wielded",
      "- Table B (Wielded): Longsword",
    ].join("\n"));
  });

  const sparse = [
    ["a valuable: coin value, no base-type brackets when there is none", { name: "Coins", itemType: "Valuable", valueText: "4 coins" },
      "### Coins\n*Type:* Valuable\n*Coin Value:* 4 coins"],
    ["nothing at all", {}, "### Unnamed treasure\n*Type:* Wondrous"],
    ["empty lists and texts add no sections", { name: "Pebble", effects: [], negativeEffects: [], rollLog: [], lore: "" },
      "### Pebble\n*Type:* Wondrous"],
  ];
  for (const [label, entry, expected] of sparse) {
    test(label, () => assert.equal(treasureMarkdown(entry), expected));
  }
});

describe("treasure made by hand", () => {
  const made = (form) => handMadeEntry({ name: "Moonlit Compass", ...form }, 1700000000000).entry;
  const cases = [
    ["coin value 0 gives no value text", { coins: "0" }, { valueText: "" }],
    ["a negative value counts as none", { coins: "-5" }, { valueText: "" }],
    ["text is no value", { coins: "plenty" }, { valueText: "" }],
    ["a decimal is kept as entered", { coins: "12.9" }, { valueText: "12.9 coins" }],
    ["a negative decimal counts as none", { coins: "-2.5" }, { valueText: "" }],
    ["a value", { coins: " 250 " }, { valueText: "250 coins" }],
    ["a single coin", { coins: "1" }, { valueText: "1 coin" }],
    ["no base object: the type stands in", { type: "Worn", baseType: "  " }, { itemType: "Worn", baseType: "Worn" }],
    ["an unknown type becomes Wondrous", { type: "Any" }, { itemType: "Wondrous", baseType: "Wondrous" }],
    ["lines trimmed, empty ones dropped", { effects: " Glows \r\n\n+1 WIS", negativeEffects: "\n" }, { effects: ["Glows", "+1 WIS"], negativeEffects: [] }],
  ];
  for (const [label, form, expected] of cases) {
    test(label, () => {
      const entry = made(form);
      for (const [member, value] of Object.entries(expected)) assert.deepEqual(entry[member], value, member);
    });
  }

  test("the entry's own members", () => {
    const entry = made({ name: "  Moonlit Compass ", lore: "  Points home. " });
    assert.match(entry.id, /^manual_1700000000000_[0-9a-z]{5}$/);
    assert.deepEqual(
      { ...entry, id: undefined },
      {
        id: undefined, name: "Moonlit Compass", customName: "Moonlit Compass", itemType: "Wondrous", baseType: "Wondrous",
        coreName: "Moonlit Compass", valueText: "", effects: [], negativeEffects: [], lore: "Points home.", rollLog: [],
        timestamp: "2023-11-14T22:13:20.000Z", manual: true,
      },
    );
  });

  test("a blank name makes nothing", () => {
    assert.deepEqual(handMadeEntry({ name: "   ", coins: "5" }), { error: "Enter an item name." });
  });
});

describe("vault changes and shown facts", () => {
  const vault = [{ id: "a", name: "Band" }, { id: "b", name: "Orb", customName: "Eye of Dusk" }];

  test("renaming sets customName only; blanks and unknown ids change nothing", () => {
    const renamed = renameEntry(vault, "a", "  Ring of Dawn ");
    assert.deepEqual(renamed[0], { id: "a", name: "Band", customName: "Ring of Dawn" });
    assert.equal(renamed[1], vault[1]);
    assert.equal(renameEntry(vault, "a", "  "), vault);
    assert.equal(renameEntry(vault, "zz", "Name"), vault);
  });

  test("a wondrous treasure stored as a bare 'Artifact' is titled by its own object", () => {
    const wondrous = (name, effect, extra = {}) => ({ id: "w", name, itemType: "Wondrous", baseType: "Wondrous item", coreName: "Artifact",
      effects: [effect, "Activating the effects of a wondrous item requires an Action."], ...extra });
    const cases = [
      [wondrous("Artifact", "Wondrous effect: Magic rope: thirty feet of silken cord."), "Magic Rope"],
      [wondrous("Elven Artifact of Elders", "Wondrous effect: Boots of the soft landing: you take no falling damage."), "Elven Boots of the Soft Landing of Elders"],
      [wondrous("Artifact", "Wondrous effect: Dragonslayer weapon (choose the weapon type): deals double True damage to dragons."), "Dragonslayer Weapon"],
      [wondrous("Artifact", "Wondrous effect: Magic rope: cord.", { customName: "Old Knotty" }), "Old Knotty"],
      [wondrous("Artifact", "A hand-written effect"), "Artifact"],
      [{ id: "v", name: "Artifact", itemType: "Valuable", effects: ["Wondrous effect: Magic rope: cord."] }, "Artifact"],
    ];
    for (const [entry, title] of cases) assert.equal(treasureTitle(entry), title);
  });

  test("removing", () => {
    assert.deepEqual(withoutEntry(vault, "a").map((entry) => entry.id), ["b"]);
    assert.equal(withoutEntry(vault, "zz"), vault);
  });

  test("titles, icons, history line and generator options", () => {
    assert.deepEqual(vault.map(treasureTitle), ["Band", "Eye of Dusk"]);
    assert.equal(treasureTitle({ customName: "", name: "" }), "Unnamed treasure");
    assert.deepEqual(["Wielded", "Worn", "Consumable", "Valuable", "Wondrous", "Ritual", "Gear"].map(typeIcon), ["⚔", "◆", "⚗", "●", "✦", "▥", "✦"]);
    assert.equal(historyText(blade), "Dusty · Dwarven · —");
    assert.equal(historyText({ styleOrigin: "Elven" }), "");
    assert.deepEqual(generatorOptions({ lootType: "Any", classFocus: "Any", style: false, rituals: true }), { includeTableLStyle: false, includeRituals: true });
    assert.deepEqual(generatorOptions({ lootType: "Ritual", classFocus: "Monk", style: true, rituals: false }),
      { includeTableLStyle: true, includeRituals: false, forcedType: "Ritual", forcedClass: "Monk" });
  });
});
