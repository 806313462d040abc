import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { createDom, installDomGlobals, scriptDialogs } from "../../support/dom.mjs";
import { importFresh } from "../../support/modules.mjs";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";

async function flush() {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
}

// The sheet under a stand-in root that keeps the record and logs updates and roll triggers.
async function setup(t, character) {
  const dom = createDom();
  const restore = installDomGlobals(dom.window);
  t.after(async () => {
    restore();
    await dom.close();
  });
  const calls = scriptDialogs(dom.window, {});
  const [react, { CharacterSheetView }] = await importFresh("react", "src/components/sheet/CharacterSheetView.js");
  const log = { updates: [], triggers: [] };
  function Host() {
    const [current, setCurrent] = react.useState(character);
    return react.createElement(CharacterSheetView, {
      character: current,
      onUpdateCharacter: (next) => {
        log.updates.push(next);
        setCurrent(next);
      },
      onAddRoll: () => {},
      onTriggerExternalRoll: (trigger) => log.triggers.push(trigger),
    });
  }
  react.__mount(dom.root, react.createElement(Host));
  await flush();
  const row = (name) => [...dom.root.querySelectorAll("li[data-skill-id]")].find((li) => li.textContent.includes(name));
  const click = async (element) => {
    assert.ok(element, "the element to click exists");
    element.dispatchEvent(new dom.window.MouseEvent("click", { bubbles: true }));
    await flush();
  };
  return { dom, calls, log, row, click };
}

const monkSkill = (name, extra = {}) => ({
  id: `monk_${name.toLowerCase().replace(/\W+/g, "_")}_1`,
  name,
  className: "Monk",
  origin: "Class",
  typeTags: ["Rest"],
  description: "Strike while unarmed and unarmored.",
  exhausted: false,
  ...extra,
});

function monk(extra = {}) {
  return makeCharacter({ race: "Human", classLevels: classLevels({ Monk: 1 }), focus: 3, ...extra });
}

describe("the Monk's controls on the sheet", () => {
  test("both × of Iron body end it: the condition and the Defense", async (t) => {
    for (const where of [0, 1]) {
      const { dom, log, click } = await setup(
        t,
        monk({ ironBodyDefense: 5, activeConditions: ["Iron body", "Blessed"], skills: [monkSkill("Iron body", { exhausted: true })] }),
      );
      const dismissers = dom.root.querySelectorAll('button[title="Dismiss Iron body"]');
      assert.equal(dismissers.length, 2, "one in the conditions, one beside Defense");
      await click(dismissers[where]);
      const saved = log.updates.at(-1);
      assert.deepEqual([saved.activeConditions, saved.ironBodyDefense], [["Blessed"], 0]);
      assert.equal(dom.root.querySelector('button[title="Dismiss Iron body"]'), null);
      assert.equal(dom.root.querySelector('button[title="Dismiss Blessed"]'), null, "other conditions have no ×");
    }
  });

  test("an unarmed-style skill is marked unavailable while armour is worn", async (t) => {
    const armour = { id: "eq1", name: "Leather armor", category: "Armor", defenseValue: 1 };
    const skills = [monkSkill("Sweep kick"), monkSkill("Meditation", { description: "Still your mind." })];
    const { row } = await setup(t, monk({ equippedItems: [armour], skills }));
    assert.ok(row("Sweep kick").querySelector("[data-unavailable]"));
    assert.equal(row("Meditation").querySelector("[data-unavailable]"), null);
  });
});

describe("racial use buttons on the sheet", () => {
  test("an Elf opens Mystic sight for 1 Focus", async (t) => {
    const { log, row, click } = await setup(t, makeCharacter({ race: "Elf", focus: 2 }));
    const button = [...row("Mystic sight").querySelectorAll("button")].find((b) => b.textContent === "Use (1 Focus)");
    await click(button);
    const saved = log.updates.at(-1);
    assert.deepEqual([saved.focus, saved.activeConditions], [1, ["Magesight"]]);
  });

  test("a Half-elf's Charming presence is a CHA test in the mode pressed, for 1 Focus", async (t) => {
    const { log, row, click } = await setup(t, makeCharacter({ race: "Half-elf", focus: 2 }));
    const buttons = [...row("Charming presence").querySelectorAll("button")];
    assert.deepEqual(buttons.map((b) => b.textContent), ["Disadvantage", "Normal", "Advantage"]);
    await click(buttons[0]);
    assert.deepEqual(
      log.triggers.map(({ attribute, mode, label }) => [attribute, mode, label]),
      [["CHA", "disadvantage", "Charming presence (Half-elf)"]],
    );
  });
});
