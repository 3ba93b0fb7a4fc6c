#!/usr/bin/env python3
"""Writes the 14 master-data files and the three sample files into textfile/.

The numbers follow the fixed rows of the game's data forms; everything between them is interpolated so
that it grows smoothly. Run from anywhere: python3 tools/masterdata/make_master_data.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import md_kinds as K  # noqa: E402
import md_story as S  # noqa: E402
import md_texts as X  # noqa: E402
import md_world as W  # noqa: E402

OUT = os.environ.get("MOFU_MD_OUT") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "textfile")
BOM = "\ufeff"


def e2(x):
    return "%.2E" % x


def write(name, header, rows, bom=False, trailing_tab=False):
    lines = ["\t".join(header) + ("\t" if trailing_tab else "")]
    for r in rows:
        cells = [str(c) for c in r]
        if cells and cells[-1] == "":
            # an empty last cell is written as a trailing tab, so the row has one column fewer
            cells = cells[:-1]
            lines.append("\t".join(cells) + "\t")
        else:
            lines.append("\t".join(cells) + ("\t" if trailing_tab else ""))
    for line in lines:
        for cell in line.split("\t"):
            assert not cell.startswith('"') and not cell.startswith(" "), (name, line)
    with open(os.path.join(OUT, name), "w", encoding="utf-8", newline="\n") as f:
        f.write((BOM if bom else "") + "\n".join(lines) + "\n")


def niwatori():
    rows = []
    for k in range(1, 43):
        hp, att, price, growth, cost, cup = K.KINDS[k]
        rows.append((k, K.picture_key(k), K.NAMES[k], e2(hp), e2(att), e2(price), 1 + (k - 1) // 9, 1, 8,
                     "%.4f" % growth, e2(cost), "%.4f" % cup, 0 if k == 1 else 1, K.TEXTS[k]))
    write("niwatoriData.txt", ["No", "画像キー", "名前", "hp", "攻撃力", "解放費用", "ランク", "クールタイム", "移動速度",
                               "効果成長率", "コスト基礎値", "コスト上昇率", "檻フラグ", "図鑑説明"], rows)


def enemy():
    rows = []
    for no, key, town, name, boss, frames, text in W.enemy_records():
        base = float(W.TOWNS[town][3]) if town in W.TOWNS else 0.0
        rows.append((no, key, town, name, e2(base), e2(base), boss, frames, text))
    write("enemyData.txt", ["No", "画像キー", "FieldKey", "名前", "hp", "攻撃力", "ボスタイプ", "攻撃コマ数", "図鑑説明"], rows)


def build():
    rows = [(no, key, town, mobs, boss, name if name else "") for no, key, town, mobs, boss, name in W.build_records()]
    write("buildData.txt", ["No", "画像キー", "FieldKey", "出てくるモブ敵", "出てくる中ボス", "建物名"], rows)


def map_data():
    rows = []
    for t in range(1, 21):
        if t in W.TOWNS:
            areas, name, sub, eb, cb, cage, c13, idle, burden = W.TOWNS[t]
        else:  # towns no play reaches: town 10's values
            _, _, _, eb, cb, _, c13, idle, burden = W.TOWNS[10]
            areas, name, sub, cage = 50, W.PLACEHOLDER_TOWNS[t], "まだ見ぬ町", "10,30"
        rows.append((t, t, t, areas, name, sub, eb, "1.25", "150", "1.198", cb, "1.28", cage, c13, idle, burden))
    write("mapData.txt", ["No", "FieldNameKey", "FieldKey", "エリア数", "Name", "SubName", "敵基礎値", "敵倍率", "建物基礎値",
                          "建物倍率", "お金基礎値", "お金倍率", "捕虜ニワトリ出現エリア", "ボス攻撃力割合", "ヒヨコ放置割合",
                          "お金負荷"], rows)


def map_enemy():
    rows = []
    for i in range(30):
        t, a = i // 3 + 1, (i % 3) * 10 + 1
        rows.append((i + 1, t, a, W.town_ordinary(t)[i % 3]))
    write("mapEnemyData.txt", ["No", "FieldKey", "AreaNo", "enemyNo"], rows, trailing_tab=True)


def mother():
    p = X.mother_prices()
    rows = [(lv, ("%d" % p[lv]) if p[lv] < 1e9 else e2(p[lv])) for lv in range(1, 100)]
    write("motherData.txt", ["レベル", "必要金額"], rows)


def facility():
    rows = [(no, t, pl, name, "%.2f" % perf, eff, "%.2f" % g, "%d" % price, base, "%.2f" % rise)
            for no, t, pl, name, perf, eff, g, price, base, rise in X.facility_records()]
    write("facilityData.txt", ["id", "FieldKey", "areaNo", "名前", "性能", "効果", "効果成長率", "解放金額", "コスト基礎値",
                               "コスト上昇率"], rows)


def badge():
    rows = []
    for i, (name, text, genre, short) in enumerate(X.BADGES):
        cost = "2.50E-01" if genre == 2 else "5.00E+01"
        rows.append((i + 1, i + 1, name, text, "1.00E+01", 0, cost, "2.00", genre, short))
    write("badgeData.txt", ["No", "画像キー", "名前", "説明", "解放費用", "クールタイム", "コスト基礎値", "コスト上昇率", "タイプ",
                            "説明2"], rows, bom=True)


def badge2():
    rows = [(i + 1, i + 1, name, text, X.BADGE2_PRICES[i], 200, X.BADGE2_EFFECT) for i, (name, text) in enumerate(X.BADGE2)]
    write("badgeData2.txt", ["No", "画像キー", "名前", "説明", "解放費用", "上昇率（％）", "説明2"], rows, bom=True)


def news():
    rows = [(i + 1, i + 1, t, a, title, p1, p2) for i, (t, a, title, p1, p2) in enumerate(X.NEWS)]
    write("newsData.txt", ["No", "画像キー", "ステージ", "流す番地", "タイトル", "内容１", "内容2"], rows)


def scenario():
    rows = []
    for i, (key, remark, line, r) in enumerate(S.scenario_rows()):
        l, lg, rr, rg = S.portraits(r)
        rows.append((i + 1, key, remark, line, r.get("who", ""), r.get("text", ""), r.get("action", ""), r.get("bgm", ""),
                     r.get("se", ""), r.get("pic", ""), "%03d" % l, lg, "%03d" % rr, rg))
    write("scenarioData.txt", ["No", "シナリオキー", "備考", "シナリオ内行番号", "キャラ名", "本文", "動作", "BGM", "SE", "picture",
                               "左立ち絵NO", "左グレイ", "右立ち絵NO", "右グレイ"], rows)


def mission():
    rows = []
    for text, target, reward, tag, code in X.DAILY:
        rows.append((len(rows) + 1, 1, text, target, reward, "daily", tag, code))
    for tag, text, targets, rewards in X.CHAINS:
        for s, (n, r) in enumerate(zip(targets, rewards)):
            rows.append((len(rows) + 1, s + 1, text.format(n=n), n, r, "achievement", tag, "subcoin"))
    assert len(rows) == 251, len(rows)
    write("missionData.txt", ["No", "種別", "内容", "目標値", "報酬値", "種別コード", "内容コード", "報酬コード"], rows)


def mob():
    factors = W.wave_factors()
    rows = []
    for t in range(1, 11):
        for a in range(1, W.TOWNS[t][0] + 1):
            rows.append((len(rows) + 1, t, a, W.wave_group(t, a), W.format_factor(factors[W.global_area(t, a)])))
    write("mobData.txt", ["No", "FieldKey", "AreaKey", "出てくるモブ敵", "敵倍率"], rows)


def skill():
    rows = [(i + 1, i + 1, name, town, area, eff, cool, text, text)
            for i, (name, town, area, eff, cool, text) in enumerate(X.SKILLS)]
    write("skillData.txt", ["No", "画像キー", "名前", "解放ステージ", "解放エリア", "効果時間", "クールタイム", "説明", "説明2"],
          rows, bom=True)


def samples():
    with open(os.path.join(OUT, "sample.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("これは textfile/sample.txt に置かれたサンプルの文章です。\n")
    with open(os.path.join(OUT, "sampleData.txt"), "w", encoding="utf-8", newline="\n") as f:
        f.write("No\t名前\t値\n1\tモフ\t100\n2\tシャモ\t200\n")
    with open(os.path.join(OUT, "sampleData.csv"), "w", encoding="utf-8", newline="\n") as f:
        f.write("No,名前,値\n1,モフ,100\n2,シャモ,200\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    for fn in (niwatori, enemy, map_data, map_enemy, build, facility, mother, badge, badge2, news, scenario, mission,
               mob, skill, samples):
        fn()


if __name__ == "__main__":
    main()
