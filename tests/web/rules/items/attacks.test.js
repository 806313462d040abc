import { describe, it } from "node:test";
import assert from "node:assert/strict";

import { attackForKind, rollAttack } from "../../../../web/src/rules/items/attacks.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { createUnarmedAttack } from "../../../../web/src/data/equipment.js";
import { makeCharacter } from "../../fixtures/characters.js";
import { strictFaces } from "../../helpers/dice.js";

const bow = { id: "bow", name: "Longbow", attribute: "DEX", damageType: "Silver", isMelee: false, weaponCategory: "two-handed-ranged" };
const axe = { id: "axe", name: "Battle axe", attribute: "STR", damageType: "Normal (Silver on Crit)", isMelee: true, weaponCategory: "one-handed-melee" };
const dagger = { id: "dagger", name: "Dagger", attribute: "DEX", damageType: "Normal (Silver on Crit)", isMelee: true, weaponCategory: "one-handed-melee-light" };

describe("the attack a kind selects", () => {
  it("prefers the main-hand attack when it fits, else the first that fits, weapons before fists", () => {
    const unarmed = createUnarmedAttack();
    const cases = [
      [{ attacks: [unarmed, axe, bow] }, "melee", "axe"],
      [{ attacks: [unarmed, axe, dagger], mainHandAttackId: "dagger" }, "melee", "dagger"],
      [{ attacks: [unarmed, axe, bow], mainHandAttackId: "axe" }, "ranged", "bow"],
      [{ attacks: [unarmed, axe], mainHandAttackId: "axe" }, "bare", "attack_unarmed"],
      [{ attacks: [unarmed] }, "melee", "attack_unarmed"],
      [{ attacks: [unarmed, axe] }, "ranged", null],
      [{ attacks: [unarmed] }, "thrown", null],
    ];
    for (const [members, kind, expected] of cases) {
      assert.equal(attackForKind(makeCharacter(members), kind)?.id ?? null, expected, `${kind} of ${members.attacks.map((a) => a.id)}`);
    }
  });
});

describe("the attack roll", () => {
  it("tests the attack's attribute in the mode and names the attack and its damage", () => {
    const { result, awardFocus } = withRandomSource(strictFaces(3, 4, 1), () => rollAttack(bow, 4, "disadvantage", "Archery"));
    assert.equal(result.label, "Longbow attack (DEX 4)");
    assert.deepEqual([result.roll1, result.roll2, result.total, result.isCritical], [3, 4, 4, true]);
    assert.equal(awardFocus, true);
    assert.equal(result.damageType, "Silver");
    assert.match(result.details, /Damage: Silver\. Archery$/);
  });
});
