import { describe, it } from "node:test";
import assert from "node:assert/strict";

import { consumableKind, useConsumable } from "../../../../web/src/rules/items/consumables.js";
import { buyItem } from "../../../../web/src/rules/items/inventory.js";
import { findStandardItem } from "../../../../web/src/data/equipment.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { makeCharacter } from "../../fixtures/characters.js";
import { strictFaces } from "../../helpers/dice.js";
import { told, withDialogs } from "../../helpers/dialogs.js";

const hurt = (members = {}) => makeCharacter({ currentHp: 2, maxHp: 9, focus: 1, coins: 100, ...members });
const use = (character, item, context = {}, ...dice) =>
  withRandomSource(strictFaces(...dice, 3, 3, 3), () => useConsumable(character, item.id, { now: 1, ...context }));

describe("using consumables", () => {
  it("a healing draught used once heals its dice, logs the roll and leaves the inventory", () => {
    const character = buyItem(hurt(), findStandardItem("Healing draught"), 2);
    const item = character.inventory[0];
    const { character: after, rolls } = use(character, item, {}, 4);
    assert.equal(after.currentHp, 8, "2 HP + 1d6 (4) + 2, below the maximum of 9");
    assert.equal(after.inventory[0].quantity, 1);
    assert.equal(rolls[0].total, 6);
    assert.match(rolls[0].label, /^Healing draught \(1d6 \+ 2\)$/);

    const last = use(after, after.inventory[0], {}, 6).character;
    assert.equal(last.currentHp, 9, "capped at the maximum");
    assert.deepEqual(last.inventory, []);
  });

  it("says what each use did", () => {
    const antidote = buyItem(hurt({ activeConditions: ["Poisoned"] }), findStandardItem("Antidote"));
    const tea = { id: "t", name: "Herbal tea", quantity: 1, category: "Gear", herbalTeaCreatorId: "char_c", herbalTeaWis: 2 };
    const potion = { id: "p", name: "Draught of Clarity", quantity: 1, category: "Consumable", treasureData: { itemType: "Consumable", effects: ["Heals 2 HP.", "Gives 1 Focus."], negativeEffects: ["Causes Dizzy"] } };
    const cases = [
      // the character, the item used, its die, the message
      [buyItem(hurt(), findStandardItem("Healing draught")), 1, "Healing draught: recovered 3 HP (rolled 1 + 2)."],
      [antidote, 3, "Antidote: ended Poisoned."],
      [hurt({ inventory: [tea] }), 4, "Herbal tea: recovered 6 HP (rolled 4 + 2), recovered 1 Focus."],
      [hurt({ inventory: [potion] }), 3, "Draught of Clarity: recovered 2 HP, recovered 1 Focus, gained the Dizzy Condition."],
    ];
    for (const [character, die, message] of cases) assert.equal(use(character, character.inventory[0], {}, die).message, message);
  });

  it("applies each kind's effect", () => {
    const antidote = buyItem(hurt({ activeConditions: ["Poisoned", "Blessed"] }), findStandardItem("Antidote"));
    assert.deepEqual(use(antidote, antidote.inventory[0]).character.activeConditions, ["Blessed"]);

    const euphoria = hurt({ inventory: [{ id: "eu", name: "Euphoria draught (Sister Ilse)", quantity: 1, category: "Gear" }] });
    const high = use(euphoria, euphoria.inventory[0]).character;
    assert.deepEqual([high.activeConditions, high.consumableConditions], [["High"], ["High"]]);

    const stone = hurt({ inventory: [{ id: "bs", name: "Bloodstone", quantity: 1, category: "Gear", bloodstoneCreatorId: "char_w", bloodstoneCha: 3 }] });
    const healed = use(stone, stone.inventory[0], {}, 2);
    assert.equal(healed.character.currentHp, 7, "1d6 (2) + the creator's CHA 3");

    const potion = {
      id: "p", name: "Draught of Clarity", quantity: 1, category: "Consumable",
      treasureData: { itemType: "Consumable", effects: ["Consumable: Using requires an Action. Effects last until the end of the next long rest.", "Gives 1 Focus.", "+1 STR"], negativeEffects: ["Causes Dizzy"] },
    };
    const { result, alerts } = told(() => use(hurt({ inventory: [potion] }), potion));
    assert.equal(result.character.focus, 2);
    assert.deepEqual(result.character.activeConditions, ["Dizzy"]);
    assert.deepEqual(result.character.temporaryEffects.map((entry) => entry.text), ["+1 STR"]);
    assert.deepEqual(alerts, ["Draught of Clarity: +1 STR"]);
  });

  it("a Soulstone works only for its named recipient at 0 HP or less", () => {
    const soulstone = { id: "ss", name: "Soulstone (Maren)", quantity: 1, category: "Gear", soulstoneCreatorId: "char_w", soulstoneRecipient: "Maren" };
    const other = told(() => use(hurt({ name: "Brannoc", currentHp: -1, inventory: [soulstone] }), soulstone));
    assert.equal(other.result, null);
    assert.deepEqual(other.alerts, ["Only Maren can consume this Soulstone."]);
    const standing = told(() => use(hurt({ name: "Maren", inventory: [soulstone] }), soulstone));
    assert.equal(standing.result, null);
    const saved = use(hurt({ name: "Maren", currentHp: -2, activeConditions: ["Dying"], inventory: [soulstone] }), soulstone).character;
    assert.deepEqual([saved.currentHp, saved.activeConditions, saved.inventory], [1, [], []]);
  });

  it("a Wizard's elixir gives 1 Focus and lets its maker recharge an exhausted skill", () => {
    const maker = makeCharacter({ id: "char_wiz", name: "Orin", skills: [{ id: "s1", name: "Fireball", className: "Wizard", exhausted: true }] });
    const elixir = { id: "el", name: "Wizard's Elixir", quantity: 1, category: "Gear", elixirCreatorId: "char_wiz", elixirBatch: 5 };
    const drinker = hurt({ inventory: [elixir] });
    const { result, prompts } = withDialogs({ prompts: ["1"] }, () => use(drinker, elixir, { party: [drinker, maker] }));
    assert.equal(result.character.focus, 2);
    assert.deepEqual(result.character.inventory, []);
    assert.equal(result.others[0].skills[0].exhausted, false);
    assert.match(prompts[0][1], /^Orin recharges one exhausted skill:\n1\. Fireball \(Wizard\)$/);
  });

  it("tea of a replaced batch tells the player and changes nothing", () => {
    const tea = { id: "tea", name: "Herbal tea", quantity: 1, category: "Gear", herbalTeaCreatorId: "char_c", herbalTeaWis: 3, treasureData: { itemType: "Consumable", baseType: "Herbal tea", herbalTeaCreatorId: "char_c", herbalTeaBatch: 100 } };
    const character = hurt({ inventory: [tea] });
    const stale = told(() => use(character, tea, { teaBatchOf: () => "200" }));
    assert.equal(stale.result, null);
    assert.match(stale.alerts[0], /older batch/);

    const fresh = use(character, tea, { teaBatchOf: () => "100" }, 1).character;
    assert.deepEqual([fresh.currentHp, fresh.focus, fresh.inventory], [6, 2, []], "1d6 (1) + WIS 3, and 1 Focus");
  });

  it("only what can be used up offers a use", () => {
    assert.equal(consumableKind({ name: "Longsword", category: "Weapon" }), null);
    assert.equal(consumableKind({ name: "Rope (50 ft.)", category: "Gear" }), null);
    assert.equal(consumableKind({ name: "Torch", category: "Gear" }), "torch");
    assert.equal(consumableKind({ name: "Healing draught", category: "Consumable" }), "standard");
  });
});
