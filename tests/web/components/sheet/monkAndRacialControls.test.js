import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { mountSheet } from "../../helpers/sheetPage.js";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";

const setup = (t, character) => mountSheet(t, character);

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
