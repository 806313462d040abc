import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  MAX_RECENT_ROLLS,
  addTreasureToCharacter,
  applyCharacterUpdate,
  applyDerivedStats,
  deleteFromRoster,
  initialActiveId,
  pushRecentRoll,
  transferTreasure,
  treasureToInventoryItem,
  playerItemNotes,
} from "../../../../web/src/rules/character/pipeline.js";
import { calculateMaxHp } from "../../../../web/src/rules/core/rulesEngine.js";
import { makeCharacter } from "../../fixtures/characters.js";

const CLASS_LEVELS = { Cleric: 0, Diplomatic: 0, Fighter: 1, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 0, Wizard: 0 };

function hero(id, extra = {}) {
  return makeCharacter({
    id,
    name: `Hero ${id}`,
    race: "Dwarf",
    classLevels: CLASS_LEVELS,
    attributes: { STR: 3, DEX: 2, CON: 3, INT: 2, WIS: 2, CHA: 1 },
    maxHp: undefined,
    ...extra,
  });
}

const UNWAVERING = { id: "sk_unwavering", name: "Unwavering", typeTags: ["Rest"], exhausted: false };

// Runs one update against a roster whose first record is `before`.
function update(before, changes, { others = [], vault = [] } = {}) {
  const roster = [applyDerivedStats(before), ...others];
  const result = applyCharacterUpdate(roster, () => vault, { ...roster[0], ...changes });
  return { ...result, stored: result.roster[0] };
}

// Scripted answers for the page's question boxes, recorded as they are asked.
function dialogs(t, confirmAnswers = []) {
  const asked = [];
  const answers = [...confirmAnswers];
  const saved = { confirm: globalThis.confirm, alert: globalThis.alert };
  globalThis.confirm = (message) => {
    asked.push(message);
    return answers.shift() ?? false;
  };
  globalThis.alert = () => {};
  t.after(() => Object.assign(globalThis, saved));
  return asked;
}

describe("the update pipeline", () => {
  const cases = [
    {
      name: "a change that lowers maxHp under currentHp stores currentHp = maxHp",
      before: hero("a", { currentHp: 8 }),
      changes: { attributes: { STR: 3, DEX: 2, CON: 1, INT: 2, WIS: 2, CHA: 1 } },
      expect: (stored) => {
        assert.equal(stored.maxHp, 4);
        assert.equal(stored.currentHp, 4);
      },
    },
    {
      name: "under Cursed a change that raises Focus is held at the previous Focus",
      before: hero("a", { focus: 2, activeConditions: ["Cursed"] }),
      changes: { focus: 5 },
      expect: (stored) => assert.equal(stored.focus, 2),
    },
    {
      name: "under Cursed a manual Focus setting rises, and the flag is not stored",
      before: hero("a", { focus: 2, activeConditions: ["Cursed"] }),
      changes: { focus: 5, manualFocusOverride: true },
      expect: (stored) => {
        assert.equal(stored.focus, 5);
        assert.equal("manualFocusOverride" in stored, false);
      },
    },
    {
      name: "under Cursed Focus may still fall",
      before: hero("a", { focus: 4, activeConditions: ["Cursed"] }),
      changes: { focus: 1 },
      expect: (stored) => assert.equal(stored.focus, 1),
    },
    {
      name: "Cursed applied by this very change does not hold Focus back",
      before: hero("a", { focus: 1 }),
      changes: { focus: 3, activeConditions: ["Cursed"] },
      expect: (stored) => assert.equal(stored.focus, 3),
    },
    {
      name: "Focus is clamped to 0 … maxFocus, 6 when missing",
      before: hero("a", { focus: 2 }),
      changes: { focus: 9 },
      expect: (stored) => assert.equal(stored.focus, 6),
    },
    {
      name: "Focus above a set maxFocus is clamped to it",
      before: hero("a", { focus: 2, maxFocus: 3 }),
      changes: { focus: 5 },
      expect: (stored) => assert.equal(stored.focus, 3),
    },
    {
      name: "missing or unreadable Focus counts as 0",
      before: hero("a", { focus: 2 }),
      changes: { focus: "lots" },
      expect: (stored) => assert.equal(stored.focus, 0),
    },
    {
      name: "back above 0 HP ends Dying and Unwavering",
      before: hero("a", { currentHp: 0, activeConditions: ["Dying", "Prone"], unwaveringActive: true }),
      changes: { currentHp: 3 },
      expect: (stored) => {
        assert.deepEqual(stored.activeConditions, ["Prone"]);
        assert.equal(stored.unwaveringActive, false);
      },
    },
    {
      name: "a blood link whose follower is gone or dismissed is dropped",
      before: hero("a", {
        followers: [{ id: "f_kept", name: "Imp" }, { id: "f_dismissed", name: "Hound" }],
        dismissedFollowerIds: ["f_dismissed"],
        warlockEffects: [
          { id: "bloodlink", followerId: "f_kept" },
          { id: "bloodlink", followerId: "f_dismissed" },
          { id: "bloodlink", followerId: "f_gone" },
          { id: "hex", followerId: "f_gone" },
        ],
      }),
      changes: {},
      expect: (stored) =>
        assert.deepEqual(stored.warlockEffects, [
          { id: "bloodlink", followerId: "f_kept" },
          { id: "hex", followerId: "f_gone" },
        ]),
    },
  ];
  for (const { name, before, changes, expect } of cases) {
    test(name, () => expect(update(before, changes).stored));
  }

  test("maxHp and defense are derived again on every update", () => {
    const before = hero("a");
    const { stored } = update(before, { skills: [{ id: "s1", name: "Stamina", typeTags: ["Passive"] }] });
    assert.equal(stored.maxHp, calculateMaxHp(before) + 3);
    assert.equal(typeof stored.defense, "number");
  });

  test("an update for a character not in the roster changes nothing", () => {
    const roster = [applyDerivedStats(hero("a"))];
    const vault = [{ id: "t1", elixirCreatorId: "ghost" }];
    const result = applyCharacterUpdate(roster, () => vault, hero("ghost", { inventory: [{ id: "i", elixirCreatorId: "ghost" }] }));
    assert.equal(result.roster, roster);
    assert.equal(result.vaultChanged, false);
  });

  for (const cancelled of [null, undefined]) {
    test(`a rule answer of ${cancelled} changes nothing`, () => {
      const roster = [applyDerivedStats(hero("a"))];
      assert.equal(applyCharacterUpdate(roster, () => [], cancelled).roster, roster);
    });
  }

  test("other characters stay the very same records", () => {
    const other = hero("b");
    const { roster } = update(hero("a"), { focus: 1 }, { others: [other] });
    assert.equal(roster[1], other);
  });
});

describe("Unwavering when a change drops the character to 0 HP", () => {
  const ready = () => hero("a", { currentHp: 1, skills: [UNWAVERING] });

  test("the question is asked; yes keeps the character out of Dying and spends Unwavering", (t) => {
    const asked = dialogs(t, [true]);
    const { stored } = update(ready(), { currentHp: 0 });
    assert.deepEqual(asked, ["Use Unwavering?"]);
    assert.equal(stored.currentHp, 0);
    assert.equal(stored.unwaveringActive, true);
    assert.equal(stored.activeConditions.includes("Dying"), false);
    assert.equal(stored.skills[0].exhausted, true);
    assert.equal("unwaveringPrompted" in stored, false);
  });

  test("no leaves the character Dying", (t) => {
    dialogs(t, [false]);
    const { stored } = update(ready(), { currentHp: -2 });
    assert.ok(stored.activeConditions.includes("Dying"));
    assert.equal(stored.unwaveringActive, false);
  });

  const silent = [
    ["the screen already asked", ready(), { currentHp: 0, unwaveringPrompted: true }],
    ["Unwavering is exhausted", hero("a", { currentHp: 1, skills: [{ ...UNWAVERING, exhausted: true }] }), { currentHp: 0 }],
    ["the character was already at 0", hero("a", { currentHp: 0, skills: [UNWAVERING] }), { currentHp: -1 }],
    ["HP stays above 0", ready(), { currentHp: 2 }],
  ];
  for (const [name, before, changes] of silent) {
    test(`no question when ${name}`, (t) => {
      const asked = dialogs(t, [true]);
      update(before, changes);
      assert.deepEqual(asked, []);
    });
  }
});

describe("consumables a character made itself", () => {
  const elixir = (id, creator) => ({ id, name: "Elixir of Vigor", quantity: 1, category: "Consumable", elixirCreatorId: creator });

  test("holding its own elixir removes that elixir from the vault and from every other inventory", () => {
    const maker = hero("maker", { inventory: [elixir("i_own", "maker")] });
    const friend = hero("friend", { inventory: [elixir("i_copy", "maker"), elixir("i_other", "stranger"), { id: "rope", name: "Rope" }] });
    const vault = [
      { id: "t_copy", name: "Elixir of Vigor", elixirCreatorId: "maker" },
      { id: "t_stone", name: "Bloodstone", bloodstoneCreatorId: "maker" },
      { id: "t_other", name: "Elixir of Vigor", elixirCreatorId: "stranger" },
    ];
    const result = update(maker, { focus: 1 }, { others: [friend], vault });
    assert.equal(result.vaultChanged, true);
    // Only the kinds the maker holds: its bloodstone stays in the vault.
    assert.deepEqual(result.vault.map((entry) => entry.id), ["t_stone", "t_other"]);
    assert.deepEqual(result.roster[1].inventory.map((item) => item.id), ["i_other", "rope"]);
    assert.deepEqual(result.stored.inventory.map((item) => item.id), ["i_own"]);
  });

  test("without a self-made item the vault is not even read and the others are untouched", () => {
    const friend = hero("friend", { inventory: [elixir("i_copy", "maker")] });
    const roster = [applyDerivedStats(hero("maker", { inventory: [elixir("i_bought", "stranger")] })), friend];
    const result = applyCharacterUpdate(roster, () => assert.fail("the vault was read"), { ...roster[0], focus: 1 });
    assert.equal(result.vaultChanged, false);
    assert.equal(result.vault, null);
    assert.equal(result.roster[1], friend);
  });

  test("a self-made item that the vault does not hold leaves the vault unsaved", () => {
    const { vaultChanged } = update(hero("maker", { inventory: [elixir("i_own", "maker")] }), {}, { vault: [{ id: "t_x", name: "Gem" }] });
    assert.equal(vaultChanged, false);
  });
});

describe("the recent-rolls log", () => {
  test("the 22nd roll pushes the oldest one out", () => {
    let log = [];
    for (let n = 1; n <= 22; n += 1) log = pushRecentRoll(log, { id: `roll_${n}` });
    assert.equal(log.length, MAX_RECENT_ROLLS);
    assert.equal(log[0].id, "roll_22");
    assert.equal(log.at(-1).id, "roll_2");
  });
});

describe("treasure handed from the vault", () => {
  const plain = { id: "t_ring", name: "Ring of the Tide", itemType: "Wondrous", baseType: "Ring", effects: ["+1 WIS"] };

  test("the same plain treasure transferred twice gives one item with quantity 2", () => {
    let roster = [applyDerivedStats(hero("a"))];
    roster = transferTreasure(roster, plain, "a", 1000);
    roster = transferTreasure(roster, { ...plain, id: "t_ring_2" }, "a", 2000);
    const rings = roster[0].inventory.filter((item) => item.name === "Ring of the Tide");
    assert.equal(rings.length, 1);
    assert.equal(rings[0].quantity, 2);
    assert.equal(roster[0].updatedAt, 2000);
  });

  test("self-made treasures never stack", () => {
    const tea = { id: "t_tea", name: "Herbal tea", itemType: "Consumable", effects: [], elixirCreatorId: "a" };
    let character = hero("a");
    character = addTreasureToCharacter(character, tea);
    character = addTreasureToCharacter(character, { ...tea, id: "t_tea_2" });
    assert.equal(character.inventory.length, 2);
  });

  const stacking = [
    ["an equal item with no quantity counts as 1", [{ id: "i1", name: "Ring of the Tide", category: "Gear", notes: "Wondrous · Ring\n+1 WIS" }], [2]],
    ["same name, other notes: a second item", [{ id: "i1", name: "Ring of the Tide", category: "Gear", notes: "A plain ring" }], [1, 1]],
    ["same name, other category: a second item", [{ id: "i1", name: "Ring of the Tide", category: "Weapon", notes: "Wondrous · Ring\n+1 WIS", quantity: 3 }], [3, 1]],
  ];
  for (const [label, inventory, quantities] of stacking) {
    test(`stacking: ${label}`, () => {
      const character = addTreasureToCharacter({ ...hero("a"), inventory }, plain);
      assert.deepEqual(character.inventory.map((item) => item.quantity ?? 1), quantities);
    });
  }

  test("the maker's members travel with the item and keep it apart from equal ones", () => {
    const stone = {
      id: "t_stone", name: "Bloodstone", itemType: "Consumable", effects: ["Heals 2 HP"],
      bloodstoneCreatorId: "a", bloodstoneCha: 4, soulstoneCreatorId: "b", soulstoneRecipient: "c", elixirCreatorId: "d", elixirBatch: 2,
    };
    const character = addTreasureToCharacter(addTreasureToCharacter(hero("a"), stone), { ...stone, id: "t_stone_2" });
    const stones = character.inventory.filter((item) => item.name === "Bloodstone");
    assert.equal(stones.length, 2);
    for (const member of ["bloodstoneCreatorId", "bloodstoneCha", "soulstoneCreatorId", "soulstoneRecipient", "elixirCreatorId", "elixirBatch"]) {
      assert.equal(stones[0][member], stone[member], member);
    }
    assert.deepEqual(stones.map((item) => item.sourceTreasureId), ["t_stone", "t_stone_2"]);
  });

  test("a treasure for a character not in the roster changes nothing", () => {
    const roster = [hero("a")];
    assert.equal(transferTreasure(roster, plain, "nobody"), roster);
  });

  test("the item carries the treasure's name, notes, effects, value and origin, and keeps the lore off its notes", () => {
    const entry = {
      id: "t_mail",
      name: "Chain shirt",
      customName: "Grandfather's mail",
      itemType: "Worn",
      baseType: "Chain shirt",
      effects: ["Defense [Defense 3] while worn", "You are considered unarmored for skills"],
      negativeEffects: ["Rusts in salt water"],
      styleCondition: "Worn",
      styleOrigin: "Dwarven",
      styleAge: "100–600 years",
      lore: "Forged under the old keep.\n\nAdventure Hook [Quest 23]: A clan elder asks the party to reopen the keep.",
      valueText: "1,250 coins",
      elixirBatch: 7,
    };
    const item = treasureToInventoryItem(entry, 1234);
    assert.match(item.id, /^inv_treasure_1234_[0-9a-z]{4}$/);
    assert.equal(item.name, "Grandfather's mail");
    assert.equal(item.quantity, 1);
    assert.equal(item.notes, [
      "Worn · Chain shirt",
      "Worn · Dwarven · 100–600 years",
      "Defense [Defense 3] while worn",
      "You are considered unarmored for skills",
      "Dangerous: Rusts in salt water",
    ].join("\n"));
    assert.equal(playerItemNotes(item), item.notes);
    assert.equal(item.equipEffect, "Defense [Defense 3] while worn; You are considered unarmored for skills; Rusts in salt water");
    assert.equal(item.defenseValue, 3);
    assert.equal(item.valueInCoins, 1250);
    assert.equal(item.consideredUnarmored, true);
    assert.equal(item.treasureData, entry);
    assert.equal(item.sourceTreasureId, "t_mail");
    assert.equal(item.elixirBatch, 7);
  });

  test("an item that copied its treasure's lore into its notes shows them without it", () => {
    const lore = "Forged under the old keep.\n\nAdventure Hook [Quest 23]: A clan elder asks the party to reopen the keep.";
    const notes = ["Worn · Chain shirt", "+1 DEX", `Lore: ${lore}`].join("\n");
    const cases = [
      ["the lore copied in", { notes, treasureData: { lore } }, "Worn · Chain shirt\n+1 DEX"],
      ["notes the player rewrote", { notes: "Mine now", treasureData: { lore } }, "Mine now"],
      ["an item that is no treasure", { notes: "Lore: a tale" }, "Lore: a tale"],
      ["no notes", { treasureData: { lore } }, ""],
    ];
    for (const [name, item, expected] of cases) assert.equal(playerItemNotes(item), expected, name);
  });

  const fallbacks = [
    ["no name at all", { id: "t1" }, { name: "Unnamed treasure", category: "Gear", notes: "Treasure" }],
    ["a value that is not coins", { id: "t2", name: "Idol", valueText: "priceless" }, { valueInCoins: undefined }],
    ["no effects", { id: "t3", name: "Pebble" }, { equipEffect: undefined, defenseValue: undefined }],
  ];
  for (const [name, entry, expected] of fallbacks) {
    test(`fallbacks: ${name}`, () => {
      const item = treasureToInventoryItem(entry);
      for (const [member, value] of Object.entries(expected)) assert.equal(item[member], value, member);
    });
  }
});

describe("roster selection and deletion", () => {
  const roster = [hero("a"), hero("b"), hero("c")];
  const fresh = () => hero("fresh");

  const cases = [
    ["deleting the active one selects the first remaining", roster, "b", "b", ["a", "c"], "a"],
    ["deleting another keeps the selection", roster, "b", "c", ["a", "b"], "b"],
    ["deleting the last makes a fresh character, active", [hero("a")], "a", "a", ["fresh"], "fresh"],
    ["an unknown id changes nothing", roster, "b", "zzz", ["a", "b", "c"], "b"],
  ];
  for (const [name, list, activeId, id, ids, active] of cases) {
    test(name, () => {
      const result = deleteFromRoster(list, activeId, id, fresh);
      assert.deepEqual(result.roster.map((c) => c.id), ids);
      assert.equal(result.activeId, active);
    });
  }

  const starts = [
    ["the stored id when the roster has it", "b", "b"],
    ["the first character for an id not in the roster", "gone", "a"],
    ["the first character without a stored id", null, "a"],
  ];
  for (const [name, stored, expected] of starts) {
    test(`starts with ${name}`, () => assert.equal(initialActiveId(roster, stored), expected));
  }
  test("starts with no selection for an empty roster", () => assert.equal(initialActiveId([], "a"), ""));
});
