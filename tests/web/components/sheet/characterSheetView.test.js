import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { createDom, installDomGlobals, scriptDialogs } from "../../support/dom.mjs";
import { importFresh } from "../../support/modules.mjs";
import { classLevels, makeCharacter } from "../../fixtures/characters.js";
import { flush, mountSheet } from "../../helpers/sheetPage.js";
import { rollBadge } from "../../../../web/src/rules/dice/diceRoller.js";

const CLASS_LEVELS = { Cleric: 0, Diplomatic: 0, Fighter: 1, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 0, Wizard: 0 };

function fighter(extra = {}) {
  return makeCharacter({
    playerName: "Player 1",
    race: "Elf",
    classLevels: classLevels({ Fighter: 1 }),
    attributes: { STR: 4, DEX: 3, CON: 3, INT: 2, WIS: 3, CHA: 1 },
    defense: 2,
    focus: 1,
    coins: 40,
    socialLevel: 2,
    skills: [
      {
        id: "fighter_unwavering_1",
        name: "Unwavering",
        className: "Fighter",
        description: "When you drop to 0 HP or less, you don't become Dying until the end of your next activation.",
        typeTags: ["Rest"],
        origin: "Class",
        exhausted: false,
      },
      {
        id: "fighter_war_tales_1",
        name: "War tales",
        className: "Fighter",
        description: "Tell a tale of your battles and make a CHA test. On a success you recover 1 Focus, or 2 Focus on a critical.",
        typeTags: ["Focus"],
        focusCost: 1,
        origin: "Class",
        exhausted: false,
      },
    ],
    ...extra,
  });
}

const setup = (t, character, props = {}, dialogs = {}) => mountSheet(t, character, { props, dialogs });

describe("hit points", () => {
  test("−1 at 1 HP with a ready Unwavering asks, and yes keeps the character out of Dying", async (t) => {
    const { titled, button, click, log, calls } = await setup(t, fighter({ currentHp: 1 }), {}, { confirm: [true] });
    await click(titled("Lose 1 HP"));
    assert.deepEqual(calls.map(([kind, text]) => [kind, text.slice(0, 22)]), [
      ["confirm", "Use Unwavering?"],
      ["alert", "You don't become Dying"],
    ]);
    const saved = log.updates.at(-1);
    assert.equal(saved.currentHp, 0);
    assert.equal(saved.unwaveringActive, true);
    assert.equal(saved.unwaveringPrompted, true, "the pipeline is told not to ask again");
    assert.deepEqual(saved.activeConditions, []);
    assert.equal(saved.skills[0].exhausted, true);
    // The protection shows with its way out, and ending it makes the character Dying.
    await click(button("End protection"));
    assert.deepEqual(log.updates.at(-1).activeConditions, ["Dying"]);
    assert.equal(log.updates.at(-1).unwaveringActive, false);
  });

  test("declining Unwavering applies Dying at once and keeps the skill ready", async (t) => {
    const { titled, click, log } = await setup(t, fighter({ currentHp: 1 }), {}, { confirm: [false] });
    await click(titled("Lose 1 HP"));
    const saved = log.updates.at(-1);
    assert.deepEqual(saved.activeConditions, ["Dying"]);
    assert.equal(saved.skills[0].exhausted, false);
  });

  test("the breakdown opens under the Hit Points label", async (t) => {
    const { titled, click, dom } = await setup(t, fighter());
    await click(titled("Show how maximum HP is made up"));
    assert.match(dom.root.querySelector("pre").textContent, /^CON x 2 = \+6 HP\nTotal level x 2 = \+2 HP\nTotal = 8 HP$/);
  });
});

describe("Focus", () => {
  test("a spend of 6 with 5 Focus is refused and changes nothing", async (t) => {
    const { button, click, calls, log, buttons } = await setup(t, fighter({ focus: 5 }));
    const before = log.updates.length;
    await click(button("Spend Focus"));
    await click(buttons().find((b) => b.textContent.startsWith("Automatic Critical!")));
    assert.deepEqual(calls, [["alert", "Not enough Focus! You have 5, but need 6."]]);
    assert.equal(log.updates.length, before);
  });

  test("recharging from the menu asks which skill and pays 4 Focus", async (t) => {
    const tired = fighter({ focus: 4 });
    tired.skills = tired.skills.map((s) => (s.name === "Unwavering" ? { ...s, exhausted: true } : s));
    const { button, click, calls, log, buttons } = await setup(t, tired, {}, { prompt: ["1"] });
    await click(button("Spend Focus"));
    await click(buttons().find((b) => b.textContent.startsWith("Recharge exhausted skill")));
    assert.deepEqual(calls, [["prompt", "Choose an exhausted skill to recharge (4 Focus):\n1. Unwavering (Fighter)"]]);
    const saved = log.updates.at(-1);
    assert.equal(saved.focus, 0);
    assert.equal(saved.skills[0].exhausted, false);
  });

  test("a pip sets Focus by hand, pips above the maximum are disabled", async (t) => {
    const { dom, click, log } = await setup(t, fighter({ focus: 1, maxFocus: 4 }));
    const pip = (n) => dom.root.querySelector(`button[aria-label="Focus pip ${n}"]`);
    assert.equal(pip(5).disabled, true);
    await click(pip(3));
    assert.deepEqual([log.updates.at(-1).focus, log.updates.at(-1).manualFocusOverride], [3, true]);
    await click(pip(3));
    assert.equal(log.updates.at(-1).focus, 2);
  });
});

describe("rolls go to the dice roller", () => {
  test("an attribute test with ADV is sent as a trigger whose action logs the test and awards a critical", async (t) => {
    const { button, buttons, click, log, withDice } = await setup(t, fighter({ focus: 2 }));
    await click(button("ADV"));
    const rollButtons = buttons().filter((b) => b.textContent === "Roll");
    assert.deepEqual(rollButtons.map((b) => b.title),
      ["Roll a STR test", "Roll a DEX test", "Roll a CON test", "Roll an INT test", "Roll a WIS test", "Roll a CHA test"]);
    const strengthRoll = rollButtons[0];
    await click(strengthRoll);
    assert.equal(log.triggers.length, 1);
    const trigger = log.triggers[0];
    assert.deepEqual(
      { label: trigger.label, tab: trigger.tab, attribute: trigger.attribute, mode: trigger.mode },
      { label: "STR Test (4)", tab: "attribute", attribute: "STR", mode: "advantage" },
    );
    assert.equal(log.rolls.length, 0, "nothing is rolled before the roller runs the action");
    withDice([6, 4], () => trigger.action());
    await flush();
    assert.equal(log.rolls[0].details, "CRITICAL! Roll 4 == 4. Magnificent success (+1 Focus!) [Advantage: first roll 6 failed → rerolled 4]");
    assert.equal(log.updates.at(-1).focus, 3);
  });

  test("a critical attribute test under Cursed or Crash: the card and the record agree with the condition", async (t) => {
    const cases = [
      // condition, badge of the logged roll, Focus saved (null: nothing saved)
      ["Cursed", "SUCCESS", null],
      ["Crash", "CRITICAL! (no Focus)", null],
      ["Blessed", "CRITICAL! (+1 Focus)", 3],
    ];
    for (const [condition, badge, focus] of cases) {
      await t.test(condition, async (st) => {
        const { buttons, click, log, withDice } = await setup(st, fighter({ focus: 2, activeConditions: [condition] }));
        await click(buttons().filter((b) => b.textContent === "Roll")[0]);
        withDice([4], () => log.triggers[0].action());
        await flush();
        assert.equal(rollBadge(log.rolls[0]), badge);
        assert.equal(log.rolls[0].details.includes("+1 Focus"), focus !== null, log.rolls[0].details);
        assert.equal(log.updates.find((u) => u.focus !== 2)?.focus ?? null, focus);
      });
    }
  });

  test("without a trigger callback the roll runs at once and the roller opens", async (t) => {
    let opened = 0;
    const { button, click, log, withDice } = await setup(t, fighter({ defense: 3 }), {
      onTriggerExternalRoll: undefined,
      onOpenDiceRoller: () => opened++,
    });
    await withDice([2], () => click(button("Defense Roll")));
    assert.equal(opened, 1);
    assert.equal(log.rolls[0].details, "SUCCESS! Defense roll 2 <= 3. Reduce Normal/Silver damage by 2.");
  });

  test("a Focus skill's test costs its Focus; a failed test of a free skill costs nothing", async (t) => {
    const { titled, click, log, withDice, dom } = await setup(t, fighter({ focus: 2 }));
    await click(titled("Actions of War tales"));
    await click(dom.root.querySelector('[aria-label="Test: Normal"]'));
    assert.equal(log.triggers[0].label, "War tales");
    assert.equal(log.triggers[0].attribute, "CHA");
    withDice([5], () => log.triggers[0].action());
    await flush();
    assert.equal(log.rolls[0].isFailure, true);
    assert.equal(log.updates.at(-1).focus, 1);
  });

  test("a skill test without enough Focus is refused before anything is rolled", async (t) => {
    const { titled, click, log, calls, dom } = await setup(t, fighter({ focus: 0 }));
    await click(titled("Actions of War tales"));
    await click(dom.root.querySelector('[aria-label="Test: Advantage"]'));
    assert.deepEqual(calls, [["alert", "Not enough Focus."]]);
    assert.equal(log.triggers.length, 0);
  });
});

describe("rests", () => {
  test("a short rest recharges the skill chosen in its dialog and logs the roll", async (t) => {
    const tired = fighter({ currentHp: 3 });
    tired.skills = tired.skills.map((s) => (s.name === "Unwavering" ? { ...s, exhausted: true } : s));
    const { button, click, log, dom, withDice } = await setup(t, tired);
    await click(button("Short Rest (1h)"));
    const radios = [...dom.root.querySelectorAll('input[name="short-rest-recharge"]')];
    assert.deepEqual(radios.map((r) => r.checked), [true, false], "the first exhausted skill is preselected");
    assert.match(dom.root.textContent, /Do not recharge any skill \(recover HP only\)/);
    await withDice([4], () => click(button("Rest (roll 1d6 HP)")));
    const saved = log.updates.at(-1);
    assert.equal(saved.currentHp, 7);
    assert.equal(saved.skills[0].exhausted, false);
    assert.equal(log.rolls[0].details, "Recovered +4 HP. Recharged skill: Unwavering.");
    assert.equal(dom.root.querySelector('[role="dialog"]'), null);
  });

  test("a long rest heals, recharges and tells the player", async (t) => {
    const tired = fighter({ currentHp: 2 });
    tired.skills = tired.skills.map((s) => ({ ...s, exhausted: true }));
    const { button, click, log, calls, withDice } = await setup(t, tired);
    await withDice([3], () => click(button("Long Rest (8h)")));
    assert.deepEqual(calls, [["alert", "Long Rest completed! Recovered +6 HP (3 roll + 3 CON). All skills have been recharged!"]]);
    const saved = log.updates.at(-1);
    assert.equal(saved.currentHp, 8);
    assert.ok(saved.skills.every((s) => s.exhausted === false));
  });
});

describe("showing a character", () => {
  test("a Genasi without an element is asked once, and its bolt takes the chosen element", async (t) => {
    const { log, calls } = await setup(t, fighter({ race: "Genasi", skills: [] }), {}, { prompt: ["3"] });
    assert.deepEqual(calls.map(([kind, text]) => [kind, text.split("\n")[0]]), [["prompt", "Genasi element"]]);
    assert.equal(log.updates.length, 1);
    const saved = log.updates[0];
    assert.equal(saved.genasiElement, "Fire");
    assert.equal(saved.skills.find((s) => s.name === "Elemental bolt").damageType, "Fire");
  });

  test("a cancelled question is asked again when the sheet comes back to that character", async (t) => {
    const dom = createDom();
    const restore = installDomGlobals(dom.window);
    t.after(async () => {
      restore();
      await dom.close();
    });
    const calls = scriptDialogs(dom.window, { prompt: [null, "1"] });
    const [react, { CharacterSheetView }, lazy] = await importFresh("react", "src/components/sheet/CharacterSheetView.js", "src/components/shared/lazyScreen.js");
    await lazy.loadAllScreens();
    const genasi = fighter({ id: "char_genasi", race: "Genasi", skills: [] });
    const other = fighter({ id: "char_other" });
    const updates = [];
    let show;
    function Roster() {
      const [active, setActive] = react.useState(genasi);
      show = setActive;
      return react.createElement(CharacterSheetView, { key: active.id, character: active, onUpdateCharacter: (next) => updates.push(next) });
    }
    react.__mount(dom.root, react.createElement(Roster));
    await flush();
    show(other);
    await flush();
    show(genasi);
    await flush();
    assert.deepEqual(calls.map(([, text]) => text.split("\n")[0]), ["Genasi element", "Genasi element"]);
    assert.equal(updates.at(-1).genasiElement, "Acid");
  });

  test("openers of screens that are not given are not shown", async (t) => {
    const bare = await setup(t, fighter());
    for (const label of ["Level Up / Advancement", "Save PDF", "Shop & Inventory"]) assert.equal(bare.button(label), undefined, label);
  });

  test("given openers are shown and called", async (t) => {
    let levelUps = 0;
    const withOpeners = await setup(t, fighter(), { onOpenLevelUp: () => levelUps++, onOpenEquipment: () => {} });
    await withOpeners.click(withOpeners.button("Level Up / Advancement"));
    assert.equal(levelUps, 1);
    assert.ok(withOpeners.button("Shop & Inventory"));
  });

  test("the name dialog refuses an empty name and saves a trimmed one with Enter", async (t) => {
    const { titled, click, dom, log } = await setup(t, fighter());
    await click(titled("Click to edit the character's name"));
    const input = () => dom.root.querySelector('input[name="edit-name"]');
    const type = async (text) => {
      input().value = text;
      input().dispatchEvent(new dom.window.Event("input", { bubbles: true }));
      await flush();
    };
    const enter = async () => {
      input().dispatchEvent(new dom.window.KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
      await flush();
    };
    const before = log.updates.length;
    await type("   ");
    await enter();
    assert.equal(dom.root.querySelector('[role="alert"]').textContent, "A character needs a name.");
    assert.equal(log.updates.length, before);
    await type("  Mira Thorn ");
    await enter();
    assert.equal(log.updates.at(-1).name, "Mira Thorn");
    assert.equal(input(), null);
  });

  // A browser presses the focused button on the keypress that follows Enter's keydown.
  test("the Enter that saves the name is consumed: its keypress never reaches the button the focus returns to", async (t) => {
    const { titled, click, dom } = await setup(t, fighter());
    const opener = titled("Click to edit the character's name");
    let pressed = 0;
    opener.addEventListener("keypress", () => pressed++);
    opener.focus();
    await click(opener);
    const input = dom.root.querySelector('input[name="edit-name"]');
    input.focus();
    const keydown = new dom.window.KeyboardEvent("keydown", { key: "Enter", bubbles: true, cancelable: true });
    input.dispatchEvent(keydown);
    await flush();
    assert.equal(dom.root.querySelector('input[name="edit-name"]'), null, "the dialog closed");
    assert.equal(dom.document.activeElement, titled("Click to edit the character's name"), "the focus is back on the name button");
    const keypress = new dom.window.KeyboardEvent("keypress", { key: "Enter", bubbles: true, cancelable: true });
    dom.document.activeElement.dispatchEvent(keypress);
    assert.equal(pressed, 0);
    assert.equal(keypress.defaultPrevented, true);
    assert.equal(keydown.defaultPrevented, true);
    // The next stroke is the player's own again.
    dom.document.activeElement.dispatchEvent(new dom.window.KeyboardEvent("keyup", { key: "Enter", bubbles: true }));
    dom.document.activeElement.dispatchEvent(new dom.window.KeyboardEvent("keydown", { key: "Enter", bubbles: true }));
    dom.document.activeElement.dispatchEvent(new dom.window.KeyboardEvent("keypress", { key: "Enter", bubbles: true }));
    assert.equal(pressed, 1);
  });
});
