import { test, describe } from "node:test";
import assert from "node:assert/strict";

import { createDom, installDomGlobals } from "../../support/dom.mjs";
import { importFresh } from "../../support/modules.mjs";
import { makeCharacter } from "../../fixtures/characters.js";
import { faces } from "../../helpers/dice.js";

// Renders and effects run as microtasks; timers are mocked, so only microtasks are flushed.
async function flush() {
  for (let i = 0; i < 20; i += 1) await Promise.resolve();
}

function hero(extra = {}) {
  return makeCharacter({ attributes: { STR: 3, DEX: 2, CON: 3, INT: 2, WIS: 2, CHA: 2 }, ...extra });
}

// A fresh document, runtime and module graph; the modal is rendered as the application root would.
async function setup(t, props = {}) {
  t.mock.timers.enable({ apis: ["setTimeout"] });
  const dom = createDom();
  const restore = installDomGlobals(dom.window);
  t.after(async () => {
    restore();
    await dom.close();
  });
  const [react, { DiceRollerModal }, dice] = await importFresh("react", "src/components/dice/DiceRollerModal.js", "src/rules/core/dice.js");
  const log = { rolls: [], updates: [], cleared: 0, closed: 0 };
  let current = {
    character: hero(),
    isOpen: true,
    recentRolls: [],
    externalRollTrigger: null,
    onClose: () => log.closed++,
    onUpdateCharacter: (next) => log.updates.push(next),
    onAddRoll: (entry) => log.rolls.push(entry),
    onClearExternalTrigger: () => log.cleared++,
    ...props,
  };
  const render = async (changes = {}) => {
    current = { ...current, ...changes };
    react.__mount(dom.root, react.createElement(DiceRollerModal, current));
    await flush();
  };
  const $ = (selector) => dom.root.querySelector(selector);
  const click = async (element) => {
    assert.ok(element, "the element to click exists");
    element.dispatchEvent(new dom.window.MouseEvent("click", { bubbles: true }));
    await flush();
  };
  const buttonNamed = (text) => [...dom.root.querySelectorAll("button")].find((b) => b.textContent.trim() === text);
  const tick = async (ms, dieFaces = []) => {
    dice.withRandomSource(faces(...dieFaces), () => t.mock.timers.tick(ms));
    await flush();
  };
  await render();
  return { dom, log, render, $, click, buttonNamed, tick };
}

describe("dice roller dialog", () => {
  test("renders nothing while closed", async (t) => {
    const { dom } = await setup(t, { isOpen: false });
    assert.equal(dom.root.innerHTML, "");
  });

  test("with Defense 0 the Defense button is disabled and rolls nothing", async (t) => {
    const { $, click, tick, log } = await setup(t);
    const button = $("[data-defense-roll]");
    assert.equal(button.disabled, true);
    assert.equal(button.textContent, "◆Defense Roll (TN 0)");
    assert.equal(button.getAttribute("title"), "Defense 0:Defense Roll unavailable.");
    await click(button);
    await tick(500, [1]);
    assert.deepEqual(log.rolls, []);
    assert.equal($("[data-rolling-overlay]"), null);
  });

  test("a Defense roll with armour and a wielded shield negates all damage on a 1", async (t) => {
    const character = hero({
      equippedItems: [
        { id: "eq_mail", name: "Chain mail", category: "Armor", defenseValue: 2 },
        { id: "eq_shield", name: "Round shield", category: "Shield", defenseValue: 1 },
      ],
      offHandAttackId: "shield:eq_shield",
    });
    const { $, click, tick, log } = await setup(t, { character });
    const button = $("[data-defense-roll]");
    assert.equal(button.getAttribute("title"), "Armor + Shield in Offhand:a Defense roll of 1 negates all damage.");
    await click(button);
    assert.ok($("[data-rolling-overlay]"), "the overlay shows while the dice roll");
    await tick(200, [1]);
    assert.equal(log.rolls.length, 1);
    assert.equal(log.rolls[0].details, "SUCCESS! Defense roll 1 <= 2. All damage negated.");
    assert.equal($("[data-rolling-overlay]"), null);
  });

  test("an attribute tile rolls after 200 ms; a critical adds Focus, but not at 6", async (t) => {
    const { $, click, tick, log, render } = await setup(t);
    await click($('[data-attribute="CON"]'));
    await tick(199, [3]);
    assert.deepEqual(log.rolls, [], "nothing is rolled before the delay");
    await tick(1, [3]);
    assert.equal(log.rolls.length, 1);
    assert.equal(log.rolls[0].label, "CON Test (3)");
    assert.equal(log.rolls[0].isCritical, true);
    assert.deepEqual(log.updates.map((c) => c.focus), [3]);

    await render({ character: hero({ focus: 6 }), recentRolls: [log.rolls[0]] });
    assert.equal($("[data-badge]").textContent, "CRITICAL! (+1 Focus)");
    await click($('[data-attribute="CON"]'));
    await tick(200, [3]);
    assert.equal(log.rolls.length, 2);
    assert.equal(log.updates.length, 1, "a character at 6 Focus is not updated");
  });

  test("a TN 1 test that rolls 1 shows a green card, not a critical", async (t) => {
    const { $, click, tick, log, render, buttonNamed, dom } = await setup(t);
    await click($('[data-tab="tn"]'));
    const slider = $('input[type="range"]');
    slider.value = "1";
    slider.dispatchEvent(new dom.window.Event("input", { bubbles: true }));
    await flush();
    await click(buttonNamed("Roll Test (TN 1)"));
    assert.equal($("[data-overlay-label]").textContent, "TEST VS TN 1");
    await tick(200, [1]);
    await render({ recentRolls: [...log.rolls] });
    assert.equal($("[data-newest-roll]").getAttribute("data-newest-roll"), "success");
    assert.equal($("[data-badge]").textContent, "SUCCESS");
    assert.equal(log.rolls[0].label, "Test TN 1");
    assert.deepEqual(log.updates, []);
  });

  test("the d66 tab resets advantage; Attributes then shows Normal", async (t) => {
    const { $, click } = await setup(t);
    await click($('[data-mode="advantage"]'));
    assert.equal($('[data-mode="advantage"]').getAttribute("aria-pressed"), "true");
    await click($('[data-tab="d66"]'));
    assert.equal($("[data-mode-buttons]"), null, "no mode buttons on the d66 tab");
    await click($('[data-tab="attribute"]'));
    assert.equal($('[data-mode="normal"]').getAttribute("aria-pressed"), "true");
    assert.equal($('[data-mode="advantage"]').getAttribute("aria-pressed"), "false");
  });

  test("an advantage test shows the two dice", async (t) => {
    const entry = {
      id: "roll_1",
      dieType: "test",
      label: "DEX Test (2)",
      roll1: 5,
      roll2: 1,
      total: 1,
      isSuccess: true,
      isCritical: false,
      isFailure: false,
      advantage: true,
      disadvantage: false,
      rerolled: true,
      details: "SUCCESS! Roll 1 <= 2. [Advantage: first roll 5 failed → rerolled 1]",
    };
    const { $, dom } = await setup(t, { recentRolls: [entry] });
    const strip = $("[data-mode-strip]");
    assert.match(strip.textContent, /^★ Advantage: first roll failed, rerolledReroll once only if you fail/);
    const boxes = [...dom.root.querySelectorAll("[data-die-box]")].map((box) => box.textContent);
    assert.deepEqual(boxes, ["First rollRolled 5Discarded ✕", "RerollRolled 1Kept ✓"]);
  });

  test("history: none for one roll; rolls 2 to 6 of a full log", async (t) => {
    const log = Array.from({ length: 21 }, (_, i) => ({
      id: `roll_${i + 1}`,
      dieType: "d6",
      label: `Roll ${i + 1}`,
      total: (i % 6) + 1,
      details: "Result",
    }));
    log[2] = { ...log[2], dieType: "test", isSuccess: true, isCritical: true };
    const { $, dom, render } = await setup(t, { recentRolls: log.slice(0, 1) });
    assert.equal($("[data-history]"), null);
    assert.doesNotMatch(dom.root.textContent, /Recent roll history:/);

    await render({ recentRolls: log });
    const rows = [...dom.root.querySelectorAll("[data-history-entry]")].map((row) => row.textContent);
    assert.deepEqual(rows, ["Roll 22", "Roll 33★ CRIT", "Roll 44", "Roll 55", "Roll 66"]);
  });

  test("clicking the backdrop closes; clicking inside does not", async (t) => {
    const { $, click, log } = await setup(t);
    await click($('[role="dialog"]'));
    assert.equal(log.closed, 0);
    await click($("[data-dice-roller-backdrop]"));
    assert.equal(log.closed, 1);
  });
});

describe("external roll triggers", () => {
  function trigger(fields = {}) {
    const calls = [];
    return { calls, value: { timestamp: 1, label: "Longsword attack", action: () => calls.push(1), ...fields } };
  }

  test("a trigger arriving while open switches tab and mode, shows its label and runs once after 200 ms", async (t) => {
    const { $, render, tick, log } = await setup(t);
    const sent = trigger({ tab: "tn", mode: "disadvantage", tn: 4 });
    await render({ externalRollTrigger: sent.value });
    assert.equal($('[data-tab="tn"]').getAttribute("aria-selected"), "true");
    assert.equal($('[data-mode="disadvantage"]').getAttribute("aria-pressed"), "true");
    assert.match($('[role="dialog"]').textContent, /TN 4/);
    assert.equal($("[data-overlay-label]").textContent, "LONGSWORD ATTACK");

    await tick(199);
    assert.deepEqual(sent.calls, []);
    await tick(1);
    assert.deepEqual(sent.calls, [1]);
    assert.equal(log.cleared, 1);
    assert.equal($("[data-rolling-overlay]"), null);

    await render({ character: hero({ focus: 3 }) });
    await tick(1000);
    assert.deepEqual(sent.calls, [1], "re-rendering with the same trigger runs nothing again");
  });

  test("a Defense roll against 6 or more shows its real target on the TN tab", async (t) => {
    const { $, render, dom } = await setup(t);
    await render({ externalRollTrigger: trigger({ label: "Defense Roll (TN 7)", tab: "tn", mode: "normal", tn: 7 }).value });
    const slider = $('input[type="range"]');
    assert.deepEqual([slider.max, slider.value], ["7", "7"]);
    const panel = slider.parentElement.textContent;
    assert.match(panel, /^Target numberTN 7TN 1 \(Hardest\)TN 7 \(Easiest\)A roll of 7 or less succeeds\./);
    // The tab's own test runs from 1 to 5 and a 6 fails it: it does not pose as the Defense roll.
    const testButton = [...dom.root.querySelectorAll("button")].find((b) => b.textContent === "Roll Test (TN 7)");
    assert.equal(testButton.disabled, true);
  });

  test("a trigger sent before opening runs once the dialog is open", async (t) => {
    const sent = trigger({ tab: "d66", mode: "advantage" });
    const { $, tick, log } = await setup(t, { externalRollTrigger: sent.value });
    assert.equal($('[data-tab="d66"]').getAttribute("aria-selected"), "true");
    await tick(200);
    assert.deepEqual(sent.calls, [1]);
    assert.equal(log.cleared, 1);
  });

  const cancellations = [
    ["a new trigger replaces the pending one", (first, second) => ({ externalRollTrigger: second.value })],
    ["closing the dialog cancels it", () => ({ isOpen: false })],
  ];
  for (const [name, change] of cancellations) {
    test(name, async (t) => {
      const first = trigger();
      const second = trigger({ label: "Second" });
      const { render, tick, log } = await setup(t, { externalRollTrigger: first.value });
      await tick(100);
      const changes = change(first, second);
      await render(changes);
      await tick(1000);
      assert.deepEqual(first.calls, [], "the first action never runs");
      assert.deepEqual(second.calls, changes.externalRollTrigger ? [1] : []);
      assert.equal(log.cleared, changes.externalRollTrigger ? 1 : 0);
    });
  }

  test("reopening after a cancelled trigger shows no stale overlay", async (t) => {
    const sent = trigger();
    const { $, render, tick } = await setup(t, { externalRollTrigger: sent.value });
    await render({ isOpen: false, externalRollTrigger: null });
    await render({ isOpen: true });
    await tick(500);
    assert.equal($("[data-rolling-overlay]"), null);
    assert.deepEqual(sent.calls, []);
  });
});
