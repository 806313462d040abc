import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { createDom, installDomGlobals, scriptDialogs } from "../../support/dom.mjs";
import { importFresh } from "../../support/modules.mjs";
import { makeCharacter } from "../../fixtures/characters.js";
import { faces } from "../../helpers/dice.js";

const labelOf = (element) =>
  [...element.childNodes].filter((node) => !node.classList?.contains("lucide-icon")).map((node) => node.textContent).join("").trim();

async function flush() {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
  await new Promise((resolve) => setTimeout(resolve, 5));
}

const UNARMED = { id: "attack_unarmed", name: "Bare hands (Fists / Kicks)", attribute: "STR", damageType: "Normal (Silver on Crit)", isMelee: true, weaponCategory: "bare-hands" };

/** The screen under a stand-in root that keeps the record and records what the screen sends. */
async function setup(t, character, dialogs = {}) {
  const dom = createDom({ html: '<button id="shop-opener">Shop & Gear</button><div id="root"></div>' });
  const restore = installDomGlobals(dom.window);
  t.after(async () => {
    restore();
    await dom.close();
  });
  const calls = scriptDialogs(dom.window, dialogs);
  const [react, { EquipmentShopModal }, { CharacterSheetView }, dice] = await importFresh(
    "react", "src/components/EquipmentShopModal.js", "src/components/sheet/CharacterSheetView.js", "src/rules/core/dice.js",
  );
  const log = { updates: [], rolls: [], vault: [], closed: 0, triggers: [] };
  function Host() {
    const [current, setCurrent] = react.useState(character);
    const [open, setOpen] = react.useState(true);
    const onUpdateCharacter = (next) => {
      log.updates.push(next);
      setCurrent(next);
    };
    return react.createElement(
      "div",
      null,
      react.createElement(CharacterSheetView, {
        character: current,
        onUpdateCharacter,
        onAddRoll: (roll) => log.rolls.push(roll),
        onTriggerExternalRoll: (trigger) => log.triggers.push(trigger),
      }),
      react.createElement(EquipmentShopModal, {
        character: current,
        isOpen: open,
        onClose: () => {
          log.closed += 1;
          setOpen(false);
        },
        onUpdateCharacter,
        onAddRoll: (roll) => log.rolls.push(roll),
        onAddToVault: (entry) => log.vault.push(entry),
      }),
    );
  }
  dom.document.getElementById("shop-opener").focus();
  react.__mount(dom.root, react.createElement(Host));
  await flush();
  // The sheet brings the racial skills in on its first showing; only the player's changes count.
  log.updates.length = 0;
  const dialog = () => dom.root.querySelector('[role="dialog"]');
  const within = (selector) => dom.root.querySelector(selector);
  const button = (scope, text) => [...(scope ?? dom.root).querySelectorAll("button")].find((b) => labelOf(b) === text);
  const click = async (element) => {
    assert.ok(element, "the element to click exists");
    element.dispatchEvent(new dom.window.MouseEvent("click", { bubbles: true }));
    await flush();
  };
  const type = async (input, text) => {
    input.value = text;
    input.dispatchEvent(new dom.window.Event("input", { bubbles: true }));
    await flush();
  };
  const withDice = (values, body) => dice.withRandomSource(faces(...values), body);
  return { dom, calls, log, dialog, within, button, click, type, withDice, flush };
}

const fighter = (extra = {}) => makeCharacter({ coins: 20, currentHp: 3, maxHp: 9, attacks: [UNARMED], ...extra });

describe("the shop and inventory screen", () => {
  test("is a labelled modal dialog that takes the focus, closes on Escape and hands the focus back", async (t) => {
    const app = await setup(t, fighter());
    const dialog = app.dialog();
    assert.equal(dialog.getAttribute("aria-modal"), "true");
    assert.equal(app.dom.document.getElementById(dialog.getAttribute("aria-labelledby")).textContent, "Shop & Inventory");
    assert.ok(dialog.contains(app.dom.document.activeElement), "the focus is inside the dialog");
    assert.notEqual(app.dom.document.activeElement, app.dom.document.getElementById("shop-opener"));
    app.dom.document.dispatchEvent(new app.dom.window.KeyboardEvent("keydown", { key: "Escape", bubbles: true }));
    await new Promise((resolve) => setTimeout(resolve, 5));
    assert.equal(app.log.closed, 1);
    await flush();
    assert.equal(app.dialog(), null);
    assert.equal(app.dom.document.activeElement, app.dom.document.getElementById("shop-opener"));
  });

  test("a bad quantity or a short purse changes nothing and says why; a good purchase pays", async (t) => {
    const app = await setup(t, fighter());
    await app.click(app.button(app.dialog(), "Shop"));
    const quantity = app.within('input[name="buy-quantity"]');
    const buyLongsword = () => app.button(app.within('li[data-ware="Longsword"]'), "Buy");
    for (const bad of ["-1", "2.5", "5000"]) {
      await app.type(quantity, bad);
      await app.click(buyLongsword());
    }
    await app.type(quantity, "2");
    await app.click(buyLongsword());
    assert.deepEqual(app.log.updates, []);
    assert.deepEqual(app.calls.map(([, message]) => message), [
      "Enter a whole number of at least 1 as the quantity.",
      "Enter a whole number of at least 1 as the quantity.",
      "A quantity can be at most 999.",
      "2 × Longsword costs 30 coins; you have only 20.",
    ]);
    await app.type(quantity, "1");
    await app.click(buyLongsword());
    assert.equal(app.log.updates.at(-1).coins, 5);
    assert.match(app.dialog().textContent, /Bought Longsword for 15 coins\./);
  });

  test("drinking a draught logs its roll; a find goes to the vault; dropping asks first", async (t) => {
    const draught = { id: "d1", name: "Healing draught", quantity: 1, category: "Consumable", valueInCoins: 15 };
    const rope = { id: "r1", name: "Rope (50 ft.)", quantity: 1, category: "Gear", valueInCoins: 5 };
    const app = await setup(t, fighter({ inventory: [draught, rope] }), { confirm: [false, true] });
    await app.withDice([4], () => app.click(app.button(app.within('li[data-item="Healing draught"]'), "Use")));
    assert.equal(app.log.updates.at(-1).currentHp, 9);
    assert.equal(app.log.rolls[0].label, "Healing draught (1d6 + 2)");
    assert.equal(app.within('li[data-item="Healing draught"]'), null);

    const dropRope = () => app.button(app.within('li[data-item="Rope (50 ft.)"]'), "Drop");
    await app.click(dropRope());
    assert.ok(app.within('li[data-item="Rope (50 ft.)"]'), "kept when the player says no");
    await app.click(dropRope());
    assert.equal(app.within('li[data-item="Rope (50 ft.)"]'), null);
    assert.match(app.calls[0][1], /^Drop Rope \(50 ft\.\) \(1\)\?/);
    assert.deepEqual(app.log.vault, []);
  });

  test("a refused quantity is told and the field shows the stored quantity again; a good one is kept", async (t) => {
    const rope = { id: "r1", name: "Rope (50 ft.)", quantity: 2, category: "Gear", valueInCoins: 5 };
    const app = await setup(t, fighter({ inventory: [rope] }));
    const field = () => app.within('input[name="quantity-r1"]');
    const enter = async () => {
      field().dispatchEvent(new app.dom.window.KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
      await app.flush();
    };
    for (const [typed, message] of [
      ["-3", "Enter a whole number of at least 1 as the quantity."],
      ["2.5", "Enter a whole number of at least 1 as the quantity."],
      ["ten", "Enter a whole number of at least 1 as the quantity."],
      ["100000", "A quantity can be at most 999."],
    ]) {
      await app.type(field(), typed);
      await enter();
      assert.equal(app.calls.at(-1)?.[1], message, typed);
      assert.equal(field().value, "2", `"${typed}" leaves the field`);
      assert.equal(app.button(app.dialog(), "Set"), undefined);
    }
    assert.deepEqual(app.log.updates, []);
    await app.type(field(), "5");
    await app.click(app.button(app.dialog(), "Set"));
    assert.equal(app.log.updates.at(-1).inventory[0].quantity, 5);
    assert.equal(field().value, "5");
  });

  test("selling the last of an equipped item asks first; an item not worn sells at once", async (t) => {
    const armour = { id: "a1", name: "Leather armor", quantity: 1, category: "Armor", defenseValue: 2, valueInCoins: 16 };
    const rope = { id: "r1", name: "Rope (50 ft.)", quantity: 1, category: "Gear", valueInCoins: 6 };
    const app = await setup(t, fighter({ inventory: [armour, rope] }), { confirm: [false, true] });
    const row = (name) => app.within(`li[data-item="${name}"]`);
    await app.click(app.button(row("Leather armor"), "Equip"));
    const worn = app.log.updates.length;
    await app.click(app.button(row("Leather armor"), "Sell"));
    assert.equal(app.log.updates.length, worn, "kept when the player says no");
    assert.match(row("Leather armor").textContent, /Equipped/);
    await app.click(app.button(row("Leather armor"), "Sell"));
    assert.equal(row("Leather armor"), null);
    assert.deepEqual(app.log.updates.at(-1).equippedItems, []);
    await app.click(app.button(row("Rope (50 ft.)"), "Sell"));
    assert.equal(row("Rope (50 ft.)"), null);
    assert.deepEqual(app.calls.map(([kind, message]) => [kind, message.split("?")[0]]), [
      ["confirm", "Sell Leather armor for 8 coins"],
      ["confirm", "Sell Leather armor for 8 coins"],
    ]);
  });

  test("equipping marks the row, and only the shield shows as held in the off hand", async (t) => {
    const armour = { id: "a1", name: "Leather armor", quantity: 1, category: "Armor", defenseValue: 2, valueInCoins: 15 };
    const shield = { id: "s1", name: "Round shield", quantity: 1, category: "Shield", defenseValue: 1, valueInCoins: 8 };
    const app = await setup(t, fighter({ inventory: [armour, shield] }));
    const row = (name) => app.within(`li[data-item="${name}"]`);
    await app.click(app.button(row("Leather armor"), "Equip"));
    assert.match(row("Leather armor").textContent, /Equipped/);
    assert.doesNotMatch(row("Leather armor").textContent, /Off hand|Main hand/);
    await app.click(app.button(row("Round shield"), "Equip"));
    assert.match(row("Round shield").textContent, /Off hand/);
    assert.doesNotMatch(row("Leather armor").textContent, /Off hand/);
    assert.equal(app.log.updates.at(-1).offHandAttackId, `shield:${app.log.updates.at(-1).equippedItems[1].id}`);
    await app.click(app.button(row("Round shield"), "Unequip"));
    assert.equal(app.log.updates.at(-1).offHandAttackId, undefined);
    assert.ok(app.button(row("Round shield"), "Equip"));
  });

  test("a hand-made item with a bad value is refused; a good one joins the pack and can go to the vault", async (t) => {
    const app = await setup(t, fighter());
    await app.click(app.button(app.dialog(), "Add a hand-made item"));
    await app.type(app.within('input[name="custom-name"]'), "Grandfather's pipe");
    await app.type(app.within('input[name="custom-value"]'), "-4");
    await app.click(app.button(app.dialog(), "Add item"));
    assert.deepEqual(app.log.updates, []);
    assert.deepEqual(app.calls.map(([, message]) => message), ["Enter the value as a whole number of coins, 0 or more."]);
    await app.type(app.within('input[name="custom-value"]'), "6");
    await app.click(app.button(app.dialog(), "Add item"));
    const row = [...app.dom.root.querySelectorAll("li[data-item]")].find((li) => li.getAttribute("data-item") === "Grandfather's pipe");
    assert.ok(row);
    await app.click(app.button(row, "Move to Vault"));
    assert.equal(app.log.vault.length, 1);
    assert.equal(app.log.vault[0].valueText, "3 coins");
    assert.deepEqual(app.log.updates.at(-1).inventory, []);
  });
});

describe("the sheet's attacks", () => {
  test("each attack rolls its attribute in the chosen mode; the entry names the attack and its damage", async (t) => {
    const sword = { id: "att_s", name: "Longsword", attribute: "STR", damageType: "Normal (Silver on Crit)", isMelee: true, weaponCategory: "one-handed-melee" };
    const app = await setup(t, fighter({ attacks: [sword, UNARMED], mainHandAttackId: "att_s", attributes: { STR: 4, DEX: 3, CON: 3, INT: 2, WIS: 2, CHA: 1 } }));
    const row = app.within('li[data-attack="Longsword"]');
    assert.match(row.textContent, /Main hand/);
    assert.match(row.textContent, /One-handed melee/);
    await app.click(app.button(row, "Advantage"));
    const trigger = app.log.triggers[0];
    assert.deepEqual([trigger.tab, trigger.attribute, trigger.mode], ["attribute", "STR", "advantage"]);
    app.withDice([6, 2], () => trigger.action());
    const roll = app.log.rolls.at(-1);
    assert.equal(roll.label, "Longsword attack (STR 4)");
    assert.deepEqual([roll.roll1, roll.roll2, roll.isSuccess], [6, 2, true]);
    assert.equal(roll.damageType, "Normal (Silver on Crit)");
    assert.match(roll.details, /Damage: Normal \(Silver on Crit\)\.$/);
  });
});

describe("a broken import", () => {
  test("shows its repaired items and never breaks the screen", async (t) => {
    const [{ normalizeCharacterEquipment }] = await importFresh("src/persistence/storage.js");
    const broken = fighter({
      inventory: [null, "a rope", { name: "Lantern", quantity: "lots" }, { id: "x1", quantity: -2, attackData: "sword", treasureData: 7 }],
      attacks: [null, { id: "a1" }, UNARMED],
      mainHandAttackId: "missing",
      offHandAttackId: "shield:gone",
    });
    const app = await setup(t, normalizeCharacterEquipment(broken));
    const rows = [...app.dom.root.querySelectorAll("li[data-item]")].map((li) => li.getAttribute("data-item"));
    assert.deepEqual(rows, ["Lantern", "Unnamed item"]);
    await app.click(app.button(app.within('li[data-item="Lantern"]'), "Move to Vault"));
    assert.equal(app.log.vault[0].name, "Lantern");
    await app.click(app.button(app.dialog(), "Shop"));
    assert.ok(app.within('li[data-ware="Longsword"]'));
  });
});
