import { test, describe } from "node:test";
import assert from "node:assert/strict";

import { createDom, installDomGlobals, scriptDialogs } from "../../support/dom.mjs";
import { importFresh, settle } from "../../support/modules.mjs";
import { makeCharacter } from "../../fixtures/characters.js";
import { faces } from "../../helpers/dice.js";

function hero(extra = {}) {
  return makeCharacter({
    name: "Thorn of the Glade",
    race: "Plantfolk",
    attributes: { STR: 3, DEX: 3, CON: 3, INT: 2, WIS: 2, CHA: 2 },
    ...extra,
  });
}

// The tracker rendered as the application root would, with every update recorded.
async function setup(t, character, dialogs = {}) {
  const dom = createDom();
  const restore = installDomGlobals(dom.window);
  t.after(async () => {
    restore();
    await dom.close();
  });
  const asked = scriptDialogs(dom.window, dialogs);
  const [react, { ConditionsModal }, dice] = await importFresh("react", "src/components/conditions/ConditionsModal.js", "src/rules/core/dice.js");
  const log = { updates: [], rolls: [] };
  let props = {
    character,
    isOpen: true,
    onClose: () => {},
    onUpdateCharacter: (next) => log.updates.push(next),
    onAddRoll: (entry) => log.rolls.push(entry),
  };
  const render = async (changes = {}) => {
    props = { ...props, ...changes };
    react.__mount(dom.root, react.createElement(ConditionsModal, props));
    await settle();
  };
  const $ = (selector) => dom.root.querySelector(selector);
  const click = async (element) => {
    assert.ok(element, "the element to click exists");
    element.dispatchEvent(new dom.window.MouseEvent("click", { bubbles: true }));
    await settle();
  };
  const type = async (element, text) => {
    element.value = text;
    element.dispatchEvent(new dom.window.Event("input", { bubbles: true }));
    await settle();
  };
  await render();
  return { dom, $, click, type, render, log, asked, dice };
}

describe("condition tracker", () => {
  const questions = [
    ["declining the Plantfolk question changes nothing", [false], []],
    ["accepting applies Poisoned and remembers the choice", [true], [[["Poisoned"], ["Poisoned"]]]],
  ];
  for (const [name, confirm, updates] of questions) {
    test(name, async (t) => {
      const { $, click, log, asked } = await setup(t, hero(), { confirm });
      await click($('[data-condition="Poisoned"]'));
      assert.deepEqual(asked, [["confirm", "This Plantfolk character is immune to Poisoned. Apply the condition anyway?"]]);
      assert.deepEqual(
        log.updates.map((c) => [c.activeConditions, c.plantfolkConditionOverrides]),
        updates,
      );
    });
  }

  test("a won test to end Dying logs the roll, leaves Unconscious and shows the result", async (t) => {
    const { $, click, log, dice, render } = await setup(t, hero({ race: "Human", activeConditions: ["Dying"] }));
    const button = $('[data-active-condition="Dying"] [data-end-test="test"]');
    assert.equal(button.textContent, "⚄CON test (Disadvantage)");
    // Disadvantage: the passing 2 is rerolled, and the 1 stands.
    await dice.withRandomSource(faces(2, 1), () => click(button));
    assert.equal(log.rolls.length, 1);
    assert.equal(log.rolls[0].label, "CON test to end Dying");
    assert.deepEqual(log.updates.map((c) => c.activeConditions), [["Unconscious"]]);
    await render({ character: log.updates[0] });
    assert.equal($("[data-end-test-result]").getAttribute("data-end-test-result"), "success");
    assert.match($("[data-end-test-result]").textContent, /Dying has ended\./);
  });

  test("too little Focus is told and changes nothing", async (t) => {
    const { $, click, log, asked } = await setup(t, hero({ activeConditions: ["Dominated"], focus: 4 }));
    await click($('[data-active-condition="Dominated"] [data-focus-end]'));
    assert.deepEqual(asked, [["alert", "You only have 4 Focus. 5 Focus is required."]]);
    assert.deepEqual(log.updates, []);
  });

  test("Enter in the potion field applies a named condition as a potion effect", async (t) => {
    const { $, type, log, dom } = await setup(t, hero({ race: "Human" }));
    await type($('input[name="potion-effect"]'), "hasted");
    // Every keystroke renders the page afresh, so the field is looked up again.
    $('input[name="potion-effect"]').dispatchEvent(new dom.window.KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
    await settle();
    assert.deepEqual(log.updates.map((c) => [c.activeConditions, c.consumableConditions]), [[["Hasted"], ["Hasted"]]]);
    assert.equal($('input[name="potion-effect"]').value, "", "the field is cleared");
  });

  test("dismissed effects can be restored; search and category narrow the list", async (t) => {
    const character = hero({ temporaryEffects: ["Stoneskin: Defense 2"], dismissedActiveEffectTexts: ["Cloak of mist: +1 DEX"] });
    const { $, click, type, log, dom } = await setup(t, character);
    await click($('[aria-label="Dismiss Stoneskin: Defense 2"]'));
    assert.deepEqual(log.updates[0].dismissedActiveEffectTexts, ["Cloak of mist: +1 DEX", "Stoneskin: Defense 2"]);
    const restore = [...dom.root.querySelectorAll("button")].find((b) => b.textContent === "Restore: Cloak of mist: +1 DEX");
    await click(restore);
    assert.deepEqual(log.updates[1].dismissedActiveEffectTexts, []);

    const shown = () => [...dom.root.querySelectorAll("[data-condition]")].map((row) => row.getAttribute("data-condition"));
    await type($('input[name="condition-search"]'), "light");
    assert.ok(shown().includes("Luminescent"));
    assert.ok(shown().includes("Catvision"));
    const sense = [...dom.root.querySelectorAll("[data-category-filter] button")].find((b) => b.textContent === "Sense");
    await click(sense);
    assert.deepEqual(shown(), ["Catvision", "Darkvision"]);
  });
});
