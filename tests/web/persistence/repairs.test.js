import { describe, it } from "node:test";
import assert from "node:assert/strict";

import { createDefaultCharacter, normalizeCharacterEquipment } from "../../../web/src/persistence/storage.js";
import { VAELMOOR_CLASSES } from "../../../web/src/data/classes.js";
import { VAELMOOR_SPECIALIZATIONS } from "../../../web/src/data/specializations.js";
import { plainCharacter } from "../helpers/page.js";
import { classLevels } from "../fixtures/characters.js";

const record = (extra) => plainCharacter("char_1_test", "Tester", extra);
const byName = (list, name) => list.find((entry) => entry.name === name);
const fighterTemplate = (name) => VAELMOOR_CLASSES.find((c) => c.name === "Fighter").skills.find((s) => s.name === name);

// Normalising the result again must find nothing left to repair.
function normalizeSettled(character) {
  const once = normalizeCharacterEquipment(character);
  assert.notEqual(once, character, "the record needed a repair");
  assert.equal(normalizeCharacterEquipment(once), once, "a second pass repairs nothing");
  return once;
}

describe("records that need no repair", () => {
  it("come back as the very same object, even when the per-item clean-up would change something", () => {
    const untouched = [
      createDefaultCharacter(),
      record(),
      { id: "char_old", name: "Ancient", attributes: {} },
      record({ inventory: null, equippedItems: null, attacks: null, skills: null, gadgets: null }),
      record({ inventory: [{ id: "r", name: "Rope (50 ft.)", quantity: "2.7" }, null, "stray text"] }),
      record({ equippedItems: [null, 7], attacks: [null], skills: [null, { name: "Unknown lore" }] }),
    ];
    for (const character of untouched) assert.equal(normalizeCharacterEquipment(character), character);
  });

  it("leaves values that are not records alone", () => {
    for (const value of [null, undefined, 5, "text", [1, 2]]) assert.equal(normalizeCharacterEquipment(value), value);
  });
});

describe("plain members out of their ranges", () => {
  // member values given → the values they are repaired to
  const cases = [
    ["HP far below minus the maximum stops there", { currentHp: -50, maxHp: 8 }, { currentHp: -8, maxHp: 8 }],
    ["HP above the maximum", { currentHp: 12, maxHp: 8 }, { currentHp: 8 }],
    ["negative Focus", { focus: -2 }, { focus: 0 }],
    ["Focus above its maximum", { focus: 5, maxFocus: 9 }, { focus: 5, maxFocus: 6 }],
    ["negative coins", { coins: -500 }, { coins: 0 }],
    ["a social level past the top", { socialLevel: 99 }, { socialLevel: 15 }],
    ["level 999 with 2,004 HP", { totalLevel: 999, classLevels: classLevels({ Fighter: 999 }), currentHp: 2004, maxHp: 2004 },
      { totalLevel: 10, classLevels: classLevels({ Fighter: 10 }), maxHp: 26, currentHp: 26 }],
    ["scores out of 1..5, one given as text", { attributes: { STR: 9, DEX: 0, CON: "4", INT: 2.6, WIS: 3, CHA: 1 } },
      { attributes: { STR: 5, DEX: 1, CON: 4, INT: 3, WIS: 3, CHA: 1 } }],
    ["condition lists holding what is no condition", { activeConditions: [null, 5, "Cursed", " "], consumableConditions: [{}] },
      { activeConditions: ["Cursed"], consumableConditions: [] }],
    ["a numeric name and player name", { name: 42, playerName: 7 }, { name: "42", playerName: "7" }],
    ["negative armour and Defense", { defense: -3, magicArmorDefense: -1 }, { defense: 0, magicArmorDefense: 0 }],
  ];
  for (const [label, given, expected] of cases) {
    it(label, () => {
      const character = normalizeSettled(record({ race: "Elf", ...given }));
      for (const [member, value] of Object.entries(expected)) assert.deepEqual(character[member], value, member);
    });
  }

  it("leaves what has no one meaning as it is, for an import to refuse", () => {
    const stored = record({ attributes: "STR 5", coins: "lots" });
    assert.equal(normalizeCharacterEquipment(stored), stored);
  });
});

describe("inventory repairs", () => {
  it("splits the old bundled camping and food items into single gear items", () => {
    const character = normalizeSettled(
      record({
        inventory: [
          { id: "b", name: " Bedroll, Blanket & Small Tent ", quantity: 2.9 },
          { id: "w", name: "Waterskin & week's food rations", quantity: 0 },
        ],
      }),
    );
    assert.deepEqual(
      character.inventory.map(({ id, name, quantity, category }) => [id, name, quantity, category]),
      [
        ["b", "Bedroll", 2, "Gear"],
        ["b_blanket", "Blanket", 2, "Gear"],
        ["b_tent", "Small tent", 2, "Gear"],
        ["w", "Waterskin", 1, "Gear"],
        ["w_food", "A week's worth of food rations", 1, "Gear"],
      ],
    );
    assert.ok(character.inventory.every((item) => item.notes));
    const food = byName(character.inventory, "A week's worth of food rations");
    assert.deepEqual([food.valueInCoins, food.shopD66], [14, 66]);
  });

  it("turns torches into one Torch and merges it with a Torch already carried", () => {
    const character = normalizeSettled(
      record({
        inventory: [
          { id: "t1", name: "TORCHES", quantity: 3 },
          { id: "t2", name: "Torch", category: "Gear", quantity: 2 },
        ],
      }),
    );
    assert.equal(character.inventory.length, 1);
    assert.deepEqual(character.inventory[0], {
      id: "t1",
      name: "Torch",
      category: "Gear",
      quantity: 5,
      valueInCoins: 2,
      shopD66: 34,
    });
  });

  it("merges duplicates, lending coin value and shop code, and re-points equipped entries", () => {
    const character = normalizeSettled(
      record({
        inventory: [
          { id: "r1", name: "Rope (50 ft.)", category: "Gear" },
          { id: "r2", name: "rope (50 ft.) ", category: "Gear", quantity: 2, valueInCoins: 5, shopD66: 16 },
          { id: "s1", name: "Dagger", category: "Weapon", attackData: { weaponCategory: "one-handed-melee-light" } },
          { id: "s2", name: "Dagger", category: "Weapon", attackData: { weaponCategory: "one-handed-ranged" } },
          { id: "e1", name: "Elixir of Vigor", elixirCreatorId: "char_1_test" },
          { id: "e2", name: "Elixir of Vigor", elixirCreatorId: "char_1_test" },
          { id: "t1", name: "Herbal tea", herbalTeaCreatorId: "char_a", herbalTeaWis: 3, treasureData: { herbalTeaBatch: 1 } },
          { id: "t2", name: "Herbal tea", herbalTeaCreatorId: "char_b", herbalTeaWis: 1, treasureData: { herbalTeaBatch: 2 } },
          { id: "t3", name: "Herbal tea", herbalTeaCreatorId: "char_a", herbalTeaWis: 3, treasureData: { herbalTeaBatch: 1 } },
        ],
        equippedItems: [{ id: "eq_rope", name: "Rope (50 ft.)", category: "Gear", inventoryItemId: "r2" }],
        gadgets: [],
      }),
    );
    const rope = byName(character.inventory, "Rope (50 ft.)");
    assert.deepEqual([rope.id, rope.quantity, rope.valueInCoins, rope.shopD66], ["r1", 3, 5, 16]);
    assert.equal(character.equippedItems[0].inventoryItemId, "r1");
    assert.deepEqual(
      character.inventory.map((item) => item.id),
      ["r1", "s1", "s2", "e1", "e2", "t1", "t2"],
      "different weapon kinds, made consumables and teas of different brewers stay apart",
    );
    assert.equal(character.inventory.find((item) => item.id === "t1").quantity, 2, "one brewer's batch stacks");
  });

  it("gives an imported item that lost its name or id both, with a whole quantity", () => {
    const character = normalizeSettled(
      record({
        inventory: [
          { name: "Lantern", quantity: "lots", category: "Gear" },
          { id: "x1", name: "   ", quantity: -3 },
          { id: "x2", quantity: 2.7 },
        ],
        gadgets: [],
      }),
    );
    assert.deepEqual(
      character.inventory.map(({ id, name, quantity }) => [id, name, quantity]),
      [["inv_repaired_0", "Lantern", 1], ["x1", "Unnamed item", 3]],
      "two unnamed gear items are one stack, like any two items of the same name",
    );
  });
});

describe("equipped entries, items and attacks", () => {
  it("creates the missing inventory item of an equipped entry from its attack", () => {
    const character = normalizeSettled(
      record({
        equippedItems: [{ id: "eq_bow", name: "Longbow (yew)", effect: "Main weapon (DEX test)" }],
        attacks: [
          { id: "attack_unarmed", name: "Longbow", attribute: "STR", damageType: "Normal" },
          { id: "att_bow", name: "LONGBOW", attribute: "DEX", damageType: "Normal", special: "Ranged" },
        ],
      }),
    );
    const item = character.inventory[0];
    assert.equal(item.id, "inv_migrated_eq_bow");
    assert.deepEqual([item.name, item.quantity, item.category], ["Longbow (yew)", 1, "Weapon"]);
    assert.deepEqual([item.notes, item.equipEffect], ["Main weapon (DEX test)", "Main weapon (DEX test)"]);
    assert.deepEqual(item.attackData, {
      attribute: "DEX",
      damageType: "Normal (Silver on Crit)",
      special: "Ranged",
      isMelee: true,
      weaponCategory: "two-handed-ranged",
    });
    const entry = character.equippedItems[0];
    assert.deepEqual([entry.inventoryItemId, entry.attackId, entry.category], [item.id, "att_bow", "Weapon"]);
    assert.equal(character.attacks.length, 2, "the attack found by name is linked, not duplicated");
    const bow = byName(character.attacks, "LONGBOW");
    assert.deepEqual([bow.sourceInventoryItemId, bow.sourceEquippedItemId], [item.id, "eq_bow"]);
  });

  it("points an unlinked entry at the inventory item of the same name and category", () => {
    const character = normalizeSettled(
      record({
        inventory: [{ id: "inv_cloak", name: "Cloak", category: "Gear" }],
        equippedItems: [{ id: "eq_cloak", name: "Cloak", category: "Gear", inventoryItemId: "gone" }],
      }),
    );
    assert.equal(character.inventory.length, 1);
    assert.equal(character.equippedItems[0].inventoryItemId, "inv_cloak");
  });

  it("gives an equipped treasure weapon its attack and shares the treasure origin", () => {
    const treasure = { id: "t9", name: "Fang of the Moon", itemType: "Wielded", baseType: "Spear", effects: [] };
    const character = normalizeSettled(
      record({
        inventory: [{ id: "inv_t9", name: "Fang of the Moon (spear)", treasureData: treasure, sourceTreasureId: "t9" }],
        equippedItems: [{ id: "eq_t9", name: "Fang of the Moon (spear)", inventoryItemId: "inv_t9" }],
      }),
    );
    const entry = character.equippedItems[0];
    assert.deepEqual([entry.category, entry.sourceTreasureId, entry.treasureData], ["Weapon", "t9", treasure]);
    const attack = character.attacks[0];
    assert.deepEqual(attack, {
      id: "att_migrated_eq_t9",
      name: "Fang of the Moon",
      attribute: "STR",
      damageType: "Silver",
      special: attack.special,
      isMelee: true,
      weaponCategory: "one-handed-melee",
      sourceInventoryItemId: "inv_t9",
      sourceEquippedItemId: "eq_t9",
      sourceTreasureId: "t9",
      versatileTwoHanded: true,
      sourceBaseType: "Spear",
    });
    assert.equal(entry.attackId, attack.id);
  });

  it("renames the old damage type and fills missing weapon categories", () => {
    const character = normalizeSettled(
      record({
        attacks: [
          { id: "a1", name: "Hand crossbow", damageType: "Normal" },
          { id: "a2", name: "Club", special: "Thrown at need", damageType: "Silver", weaponCategory: "" },
          { id: "a3", name: "Claws", damageType: "Normal (Silver on Crit)", weaponCategory: "bare-hands" },
        ],
      }),
    );
    assert.deepEqual(
      character.attacks.map((attack) => [attack.damageType, attack.weaponCategory]),
      [
        ["Normal (Silver on Crit)", "two-handed-ranged"],
        ["Silver", "one-handed-ranged"],
        ["Normal (Silver on Crit)", "bare-hands"],
      ],
    );
  });
});

describe("gadgets", () => {
  const starter = {
    id: "gadget_starter",
    name: "Gunblade guardian",
    functions: ["Tinker's weapon", "Luminescence (Lantern)", "Light folding armor", "Forgotten function"],
  };

  it("drops the inventory item and equipped entry of a gadget the character lost", () => {
    const character = normalizeSettled(
      record({
        gadgets: [],
        inventory: [
          { id: "inv_gadget_old", name: "Old contraption", category: "Gadget", isGadget: true, gadgetId: "old" },
          { id: "rope", name: "Rope (50 ft.)", category: "Gear" },
        ],
        equippedItems: [{ id: "eq_gadget_old", name: "Old contraption", isGadget: true, gadgetId: "old" }],
      }),
    );
    assert.deepEqual(character.inventory.map((item) => item.id), ["rope"]);
    assert.deepEqual(character.equippedItems, []);
  });

  it("gives a worn gadget its inventory item and equipped entry from its functions", () => {
    const character = normalizeSettled(record({ gadgets: [starter] }));
    const item = character.inventory[0];
    assert.deepEqual(item, {
      id: "inv_gadget_gadget_starter",
      name: "Gunblade guardian",
      quantity: 1,
      notes: "Tinker gadget. Functions: Tinker's weapon, Luminescence, Light folding armor",
      category: "Gadget",
      equipEffect: item.equipEffect,
      defenseValue: 1,
      isCustom: true,
      isGadget: true,
      gadgetId: "gadget_starter",
      equippable: true,
    });
    assert.ok(item.equipEffect.length > 0);
    assert.deepEqual(character.equippedItems, [
      {
        id: "eq_gadget_gadget_starter",
        name: "Gunblade guardian",
        effect: item.equipEffect,
        defenseValue: 1,
        category: "Gadget",
        inventoryItemId: item.id,
        isGadget: true,
        gadgetId: "gadget_starter",
      },
    ]);
  });

  it("brings an existing gadget item up to date, keeps its id and unequips a gadget taken off", () => {
    const character = normalizeSettled(
      record({
        gadgets: [{ ...starter, isWorn: false, defenseValue: 0, equipEffect: "Hums softly" }],
        inventory: [
          { id: "my_gadget", name: "Old name", isGadget: true, gadgetId: "gadget_starter", defenseValue: 3, shine: "kept" },
        ],
        equippedItems: [{ id: "eq_mine", name: "Old name", isGadget: true, gadgetId: "gadget_starter" }],
      }),
    );
    const item = character.inventory[0];
    assert.deepEqual([item.id, item.name, item.shine, item.defenseValue], ["my_gadget", "Gunblade guardian", "kept", undefined]);
    assert.ok(!("defenseValue" in item));
    assert.match(item.equipEffect, /^Hums softly; /);
    assert.deepEqual(character.equippedItems, []);
  });

  it("keeps the items of two gadgets with the same name apart", () => {
    const twin = { ...starter, id: "gadget_twin" };
    const character = normalizeSettled(record({ gadgets: [starter, twin] }));
    assert.deepEqual(
      character.inventory.map((item) => item.gadgetId),
      ["gadget_starter", "gadget_twin"],
    );
    assert.deepEqual(
      character.equippedItems.map((entry) => entry.inventoryItemId),
      character.inventory.map((item) => item.id),
    );
  });

  it("resolves functions by id first and follows each function's active mode", () => {
    const character = normalizeSettled(
      record({
        gadgets: [
          {
            id: "g2",
            name: "Lamp on a stick",
            functionIds: ["luminescence"],
            functions: ["Light folding armor"],
            functionModes: { luminescence: 1 },
          },
        ],
      }),
    );
    const item = character.inventory[0];
    assert.equal(item.notes, "Tinker gadget. Functions: Luminescence");
    assert.deepEqual([item.category, item.equippable], ["Gear", false]);
    assert.deepEqual(character.equippedItems, [], "a gadget that cannot be equipped has no entry");
  });
});

describe("skills", () => {
  it("takes description, tags and Focus cost of class skills from the class table", () => {
    const archery = fighterTemplate("Archery");
    const assault = fighterTemplate("Assault");
    const character = normalizeSettled(
      record({
        skills: [
          { id: "s1", name: "Archery", className: "Fighter", origin: "Class", description: "old", typeTags: ["Passive"] },
          { id: "s2", name: "Assault", className: "Fighter", origin: "Race", description: "old", typeTags: [], focusCost: 3 },
          { id: "s3", name: "Elemental bolt", className: "Wizard", origin: "Race", description: "Genasi bolt", damageType: "Fire" },
          { id: "s4", name: "Assault", origin: "Race", description: "a racial trait of the same name" },
        ],
      }),
    );
    const [s1, s2, s3, s4] = character.skills;
    assert.deepEqual([s1.description, s1.typeTags, s1.focusCost], [archery.description, archery.typeTags, archery.focusCost]);
    assert.deepEqual([s2.description, s2.typeTags], [assault.description, assault.typeTags]);
    assert.ok(!("focusCost" in s2));
    assert.equal(s3.description, "Genasi bolt");
    assert.equal(s4.description, "a racial trait of the same name");
  });

  it("takes the current description of specialization abilities", () => {
    const ability = (specialization, name) =>
      VAELMOOR_SPECIALIZATIONS.find((s) => s.name === specialization).abilities.find((a) => a.name === name);
    const grace = ability("Paladin", "Divine grace");
    const alchemy = ability("Eldritch", "Alchemical receptiveness");
    const character = normalizeSettled(
      record({
        skills: [
          { id: "a", name: "Divine grace", origin: "Specialization", description: "old" },
          { id: "b", name: "Alchemical receptiveness", origin: "Specialization", description: "old" },
          { id: "c", name: "Alchemical receptiveness", origin: "Race", description: "racial" },
        ],
      }),
    );
    assert.deepEqual(
      character.skills.map((skill) => skill.description),
      [grace.description, alchemy.description, "racial"],
    );
    const eldritch = normalizeSettled({ ...character, specialization: "Eldritch", skills: [character.skills[2]] });
    assert.equal(eldritch.skills[0].description, alchemy.description);
  });

  it("teaches Recharge to a Tinker with Mad-genius Functions", () => {
    const character = normalizeSettled(
      record({ skills: [{ id: "m", name: "Mad-genius Functions", className: "Tinker", origin: "Race", description: "x" }] }),
    );
    const recharge = byName(character.skills, "Recharge");
    assert.deepEqual(
      [recharge.id, recharge.className, recharge.typeTags, recharge.origin, recharge.exhausted],
      ["tinker_recharge", "Tinker", ["Rest"], "Class", false],
    );
    assert.ok(recharge.description.length > 40);
  });
});

describe("a long-neglected record", () => {
  it("is fully repaired in one pass and then stays as it is", () => {
    const legacy = record({
      inventory: [
        { id: "i1", name: "Bedroll, blanket & small tent" },
        { id: "i2", name: "Torches", quantity: 4 },
        { id: "i3", name: "Torch", category: "Gear" },
        { id: "i4", name: "Battleaxe", quantity: "1" },
        { id: "i5", name: "Chain mail", notes: "Defense 3" },
        { id: "i6", name: "Battleaxe", category: "Weapon" },
      ],
      equippedItems: [
        { id: "eq1", name: "Battleaxe", inventoryItemId: "i6" },
        { id: "eq2", name: "Chain mail", inventoryItemId: "i5", effect: "Defense 3" },
        { id: "eq3", name: "Kite shield", effect: "Defense 1", defenseValue: 1 },
        { id: "eq4", name: "Lost gizmo", isGadget: true, gadgetId: "nope" },
      ],
      attacks: [{ id: "attack_unarmed", name: "Bare hands (Fists / Kicks)", damageType: "Normal" }],
      gadgets: [{ id: "g", name: "Gunblade guardian", functions: ["Light folding armor"] }],
      skills: [{ id: "m", name: "Mad-genius Functions", origin: "Class", className: "Tinker", description: "old" }],
    });
    const repaired = normalizeSettled(legacy);

    assert.equal(byName(repaired.inventory, "Torch").quantity, 5);
    assert.equal(byName(repaired.inventory, "Battleaxe").quantity, 2);
    assert.equal(byName(repaired.inventory, "Chain mail").defenseValue, 3);
    assert.equal(byName(repaired.inventory, "Kite shield").category, "Shield");
    assert.ok(repaired.equippedItems.every((entry) => repaired.inventory.some((item) => item.id === entry.inventoryItemId)));
    assert.equal(byName(repaired.equippedItems, "Battleaxe").attackId, "att_migrated_eq1");
    assert.deepEqual(repaired.attacks.map((attack) => attack.damageType), ["Normal (Silver on Crit)", "Normal (Silver on Crit)"]);
    assert.ok(byName(repaired.skills, "Recharge"));
    assert.equal(legacy.inventory.length, 6, "the record passed in is not changed");
    assert.equal(legacy.equippedItems[0].attackId, undefined);
  });
});
