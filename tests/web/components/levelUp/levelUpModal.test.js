import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { mountApp } from "../../helpers/appPage.js";
import { seeded } from "../../helpers/dice.js";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";

const fighterSkill = (id, name, description, typeTags) => ({ id, name, className: "Fighter", description, typeTags, origin: "Class", exhausted: false });

function fighter(level, extra = {}) {
  return makeCharacter({
    id: "c1",
    name: "Aria",
    totalLevel: level,
    classLevels: classLevels({ Fighter: level }),
    maxHp: undefined,
    currentHp: 3,
    ...extra,
  });
}

async function openLevelUp(app) {
  await app.click(app.button("Level Up / Advancement"));
  await app.wait();
  const dialog = app.dialog();
  assert.ok(dialog, "level up is open");
  return dialog;
}

const skillButtons = (dialog, group) => [...dialog.querySelectorAll(`[aria-label="${group}"] > div:last-child button`)];

describe("level up screen", () => {
  test("confirm waits for complete choices; the advanced record is stored with its hit points in bounds", async (t) => {
    const app = await mountApp(t, { characters: [fighter(1)] });
    const dialog = await openLevelUp(app);
    assert.equal(app.words(app.root.querySelector(`#${dialog.getAttribute("aria-labelledby")}`)), "Level Advancement");
    assert.match(app.words(dialog), /Level 1 → 2/);
    const confirm = app.button("Confirm Advancement to Level 2");
    assert.equal(confirm.disabled, true);

    const open = (group) => skillButtons(app.dialog(), group).filter((b) => !b.disabled);
    await app.click(open("2. Class skills")[0]);
    await app.click(open("2. Class skills")[1]);
    await app.click(open("2. Class skills")[2]);
    assert.match(app.alerts()[0], /^This level teaches 2 class skills/, "a third pick is refused with a reason");
    assert.equal(app.button("Confirm Advancement to Level 2").disabled, true, "the third skill is still missing");
    const third = open("Third skill (any class you will have)");
    assert.ok(third.length > 0);
    await app.click(third[0]);
    await app.click(app.button("Confirm Advancement to Level 2"));

    assert.equal(app.dialog(), null);
    const [stored] = app.storedRoster();
    assert.equal(stored.totalLevel, 2);
    assert.equal(stored.classLevels.Fighter, 2);
    assert.equal(stored.skills.filter((s) => s.origin === "Class").length, 3);
    assert.equal(stored.currentHp, 5, "3 HP plus the gain of 2");
    assert.ok(stored.currentHp <= stored.maxHp);
    assert.match(app.words(app.root.querySelector("main")), /Level 2/);
  });

  test("the automatic level tells what it did; Escape after a choice asks before dropping it", async (t) => {
    const app = await mountApp(t, { characters: [fighter(2)] });
    await openLevelUp(app);
    await app.click(app.button("ClericLv. 0 → 1"));
    const questions = [];
    app.dom.window.confirm = (question) => questions.push(question) && false;
    await app.press("Escape");
    assert.deepEqual(questions, ["Discard the choices for this level?"]);
    assert.ok(app.dialog(), "a no keeps the screen and its choices");
    assert.equal(app.button("ClericLv. 0 → 1").getAttribute("aria-pressed"), "true");

    app.dice.setRandomSource(seeded(8));
    await app.click(app.button("Auto Level Up (Random)"));
    app.dice.setRandomSource();
    assert.equal(app.dialog(), null);
    const [message] = app.alerts();
    assert.match(message, /^★ Auto Level Up Complete \(Level 3\)!\n- Advanced in \w+ \(now Lv\.\d\)\n- Learned \d new skill\(s\): /);
    assert.match(message, /\n- Boosted (STR|DEX|CON|INT|WIS|CHA) \+1/);
    assert.equal(app.storedRoster()[0].totalLevel, 3);
  });

  test("at level 10 only the maximum-level screen is shown", async (t) => {
    const skills = [fighterSkill("fighter_assault_1", "Assault", "Charge.", ["Passive"])];
    const app = await mountApp(t, { characters: [fighter(10, { skills })] });
    const dialog = await openLevelUp(app);
    assert.match(app.words(dialog), /Maximum Level Reached!/);
    assert.match(app.words(dialog), /The character has reached 10th level, the ultimate pinnacle of power in Vaelmoor rules\./);
    assert.equal(app.button("Confirm Advancement to Level 11"), undefined);
    await app.click(app.button("Close", dialog.querySelector("[data-modal-body]").nextElementSibling));
    assert.equal(app.dialog(), null);
  });
});
