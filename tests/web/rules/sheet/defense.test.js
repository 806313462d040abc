import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  defenseRollEntry,
  displayedDefense,
  hasArmorAndShield,
  lowerForceField,
} from "../../../../web/src/rules/sheet/defense.js";
import { makeCharacter } from "../../fixtures/characters.js";

const hero = (extra = {}) => makeCharacter({ race: "Elf", ...extra });

const NOW = 1_700_000_000_000;

describe("Defense shown on the sheet", () => {
  const cases = [
    ["gear alone", { defense: 2 }, 2],
    ["magic armor above gear", { defense: 2, magicArmorDefense: 4 }, 4],
    ["holy armor", { defense: 1, holyArmorDefense: 4 }, 4],
    ["iron body without its condition does not count", { defense: 1, ironBodyDefense: 5 }, 1],
    ["iron body with its condition", { defense: 1, ironBodyDefense: 5, activeConditions: ["Iron body"] }, 5],
    ["force field without its condition does not count", { defense: 2, forceFieldDefense: 3 }, 2],
    ["force field with its condition", { defense: 2, forceFieldDefense: 3, activeConditions: ["Force field"] }, 3],
    ["wild shape with the defense feature ignores everything else", { defense: 2, magicArmorDefense: 5, wildShape: { isActive: true, features: ["defense"] } }, 3],
    ["wild shape without it", { defense: 2, wildShape: { isActive: true, features: [] } }, 0],
    ["nothing at all", {}, 0],
  ];
  for (const [name, extra, score] of cases) {
    test(name, () => {
      const shown = displayedDefense(hero(extra));
      assert.equal(shown.score, score);
      // In a beast's shape the gear gives nothing, and the note names the form instead.
      const gear = extra.wildShape ? 0 : extra.defense ?? 0;
      assert.equal(shown.gear, gear);
      if (!extra.wildShape) assert.equal(shown.note, `Gear Defense: ${gear}`);
    });
  }

  test("in Bear form the note says the Defense comes from the form", () => {
    const bear = hero({ defense: 3, wildShape: { isActive: true, formId: "bear", formName: "Bear", features: ["defense", "strength"] } });
    assert.deepEqual(displayedDefense(bear), { score: 3, gear: 0, note: "Defense from Bear form: 3 (gear gives none in this form)" });
  });

  test("force field −1 at 1 ends the condition", () => {
    const after = lowerForceField(hero({ forceFieldDefense: 1, activeConditions: ["Force field", "Hasted"] }));
    assert.equal(after.forceFieldDefense, 0);
    assert.deepEqual(after.activeConditions, ["Hasted"]);
  });
});

describe("the Defense roll", () => {
  const armour = { id: "eq_armor", name: "Chain mail", category: "Armor", defenseValue: 3 };
  const shield = { id: "eq_shield", name: "Round shield", category: "Shield", defenseValue: 1 };

  const cases = [
    [3, 2, false, true, "SUCCESS! Defense roll 2 <= 3. Reduce Normal/Silver damage by 2."],
    [3, 3, false, true, "SUCCESS! Defense roll 3 <= 3. Reduce Normal/Silver damage by 3."],
    [3, 1, true, true, "SUCCESS! Defense roll 1 <= 3. All damage negated."],
    [3, 1, false, true, "SUCCESS! Defense roll 1 <= 3. Reduce Normal/Silver damage by 1."],
    [3, 4, true, false, "FAILURE! Defense roll 4 > 3. No damage reduction."],
  ];
  for (const [score, die, armorAndShield, success, details] of cases) {
    test(`die ${die} against ${score}${armorAndShield ? " with armour and shield" : ""}`, () => {
      const entry = defenseRollEntry(score, die, armorAndShield, NOW);
      assert.equal(entry.details, details);
      assert.equal(entry.label, `Defense Roll (TN ${score})`);
      assert.deepEqual(
        [entry.dieType, entry.attributeTested, entry.targetNumber, entry.isSuccess, entry.isFailure, entry.isCritical, entry.total],
        ["test", "Defense", score, success, !success, false, die],
      );
    });
  }

  test("armour and shield count only while the shield is held in the off hand", () => {
    assert.equal(hasArmorAndShield(hero({ equippedItems: [armour, shield] })), false);
    assert.equal(hasArmorAndShield(hero({ equippedItems: [armour, shield], offHandAttackId: "shield:eq_shield" })), true);
    assert.equal(hasArmorAndShield(hero({ equippedItems: [shield], offHandAttackId: "shield:eq_shield" })), false);
  });
});
