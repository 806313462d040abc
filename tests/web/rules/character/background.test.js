import { describe, test } from "node:test";
import assert from "node:assert/strict";

import {
  BG_TABLE_4_LINK_PC,
  BG_TABLE_5_SOMEONE,
  BG_TABLE_7_FLAW,
  BG_TABLE_8_DRAMATIC_CUES,
} from "../../../../web/src/data/background.js";
import {
  generateAllBackgroundTables,
  roll2d6,
  roll3d6,
  rollBackgroundTable,
  rollTable4WithDoubleCheck,
} from "../../../../web/src/rules/character/background.js";
import { withRandomSource } from "../../../../web/src/rules/core/dice.js";
import { strictFaces as faces, seeded } from "../../helpers/dice.js";

describe("background dice", () => {
  test("roll2d6 and roll3d6 add up their dice", () => {
    assert.equal(withRandomSource(faces(1, 1), roll2d6), 2);
    assert.equal(withRandomSource(faces(6, 5), roll2d6), 11);
    assert.equal(withRandomSource(faces(6, 6, 6), roll3d6), 18);
    assert.equal(withRandomSource(faces(1, 2, 1), roll3d6), 4);
  });

  test("Table 4 below 12 is a single total with its entry", () => {
    assert.deepEqual(withRandomSource(faces(3, 4), rollTable4WithDoubleCheck), { roll: 7, result: "Fellow adventurer" });
  });

  test("a 12 on Table 4 rerolls 12s and repeats until two different totals come up", () => {
    // 12 → roll twice; 12 again is skipped; first 7; 7 again and 12 are skipped; second 2.
    const source = faces(6, 6, 6, 6, 3, 4, 2, 5, 6, 6, 1, 1);
    assert.deepEqual(withRandomSource(source, rollTable4WithDoubleCheck), {
      roll: [7, 2],
      result: "Fellow adventurer AND Natural or adopted sibling",
    });
  });

  test("over many rolls a double check always gives two different totals below 12", () => {
    let doubles = 0;
    withRandomSource(seeded(7), () => {
      for (let i = 0; i < 3000; i += 1) {
        const { roll, result } = rollTable4WithDoubleCheck();
        if (!Array.isArray(roll)) {
          assert.ok(roll >= 2 && roll <= 11 && result === BG_TABLE_4_LINK_PC[roll]);
          continue;
        }
        doubles += 1;
        const [first, second] = roll;
        assert.ok(roll.length === 2 && first !== second && first < 12 && second < 12, `${roll}`);
        assert.equal(result, `${BG_TABLE_4_LINK_PC[first]} AND ${BG_TABLE_4_LINK_PC[second]}`);
      }
    });
    assert.ok(doubles > 0, "the seed should produce some 12s");
  });
});

describe("generate all", () => {
  test("rolls the tables in order and stores each entry with its total", () => {
    const source = faces(1, 1, 1, 2, 2, 2, 3, 3, 6, 3, 2, 3, 1, 1, 1, 6, 6, 6, 2, 2);
    const result = withRandomSource(source, () => generateAllBackgroundTables());
    assert.deepEqual(result, {
      socialStanding: "Former slave", socialStandingRoll: 2,
      secret: "Last of your people or family", secretRoll: 3,
      parents: "Traitors or spies", parentsRoll: 4,
      linkToOtherPc: "Your tutor or mentor", linkToOtherPcRoll: 6,
      someone: "Colleague or acquaintance", someoneRoll: 9,
      happenedTo: "Die on a mission", happenedToRoll: 5,
      flaw: BG_TABLE_7_FLAW[3], flawRoll: 3,
      dramaticCue: BG_TABLE_8_DRAMATIC_CUES[18], dramaticCueRoll: 18,
      dramaticCueSomeone: BG_TABLE_5_SOMEONE[4], dramaticCueSomeoneRoll: 4,
      hasGeneratedTables: true,
      rerollsRemaining: 3,
    });
  });

  test("party links: one per given character, or the existing links rolled anew under their names", () => {
    const run = (options) => withRandomSource(seeded(3), () => generateAllBackgroundTables(options));
    const party = run({ partyCharacters: [{ id: "char_a", name: "Lyra" }, { id: "char_b", name: "Orin" }], partyLinks: [{ targetPcName: "Old" }] });
    assert.deepEqual(party.partyLinks.map((link) => [link.targetPcId, link.targetPcName]), [["char_a", "Lyra"], ["char_b", "Orin"]]);
    for (const link of party.partyLinks) {
      const totals = [link.roll].flat();
      assert.equal(link.link, totals.map((total) => BG_TABLE_4_LINK_PC[total]).join(" AND "));
    }
    const rerolled = run({ partyCharacters: [], partyLinks: [{ targetPcName: "Mira", link: "Heard of", roll: 9 }] });
    assert.deepEqual(rerolled.partyLinks.map((link) => Object.keys(link)), [["targetPcName", "link", "roll"]]);
    assert.equal(rerolled.partyLinks[0].targetPcName, "Mira");
    assert.equal("partyLinks" in run(), false);
  });

  test("a single reroll uses the table's own dice and names unknown tables", () => {
    assert.deepEqual(withRandomSource(faces(6, 6, 5), () => rollBackgroundTable("flaw")), { text: BG_TABLE_7_FLAW[17], roll: 17 });
    assert.deepEqual(withRandomSource(faces(1, 2), () => rollBackgroundTable("dramaticCueSomeone")), { text: BG_TABLE_5_SOMEONE[3], roll: 3 });
    assert.deepEqual(withRandomSource(faces(2, 2), () => rollBackgroundTable("linkToOtherPc")), { text: "Good friend", roll: 4 });
    assert.throws(() => rollBackgroundTable("hometown"), /no background table for "hometown"/);
  });
});
