import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { chooseSpecialization } from "../../../../web/src/rules/sheet/specialization.js";
import { told } from "../../helpers/dialogs.js";
import { makeCharacter } from "../../fixtures/characters.js";

const hero = (extra = {}) => makeCharacter({ race: "Elf", ...extra });

function skill(name, tags, extra = {}) {
  return { id: `${name.toLowerCase().replace(/\W+/g, "_")}_1`, name, typeTags: tags, exhausted: false, ...extra };
}

const NOW = 1_700_000_000_000;

describe("specialization", () => {
  test("an eligible choice is kept and adds its abilities as specialization skills, skipping owned names", () => {
    const character = hero({
      classLevels: { Cleric: 2, Diplomatic: 2, Fighter: 0, Monk: 0, Rogue: 0, Tinker: 0, Warlock: 0, Wizard: 0 },
      skills: [skill("Awareness", ["Passive"])],
    });
    const { result, alerts } = told(() => chooseSpecialization(character, "Oracle", NOW));
    assert.deepEqual(alerts, []);
    assert.equal(result.specialization, "Oracle");
    const added = result.skills.slice(1);
    assert.deepEqual(added.map((s) => [s.name, s.origin, s.exhausted, s.id]), [
      ["Fortune telling", "Specialization", false, `spec_fortune_telling_${NOW}`],
    ]);
  });

  const refusals = [
    ["requirements not met", { classLevels: { Cleric: 2, Diplomatic: 1 } }, "Oracle"],
    ["one already chosen", { classLevels: { Cleric: 4 }, specialization: "Exarch" }, "Exarch"],
    ["unknown name", { classLevels: { Cleric: 4 } }, "Pope"],
  ];
  for (const [name, extra, choice] of refusals) {
    test(`refused: ${name}`, () => {
      assert.deepEqual(told(() => chooseSpecialization(hero(extra), choice, NOW)), {
        result: null,
        alerts: ["That specialization is not open to this character."],
      });
    });
  }
});
