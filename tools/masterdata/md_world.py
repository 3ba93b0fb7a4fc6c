"""Towns, enemies, buildings and waves."""
import json
import math
import os

# town: (areas, name, subtitle, enemy base text, coin base text, cage areas, col13, idle share, coin factor)
TOWNS = {
    1: (40, "フライドタウン", "はじまりの町", "50", "100", "2,5,15,25,35", "60", "0.2", "1.00"),
    2: (80, "オフィスタウン", "休みなく働く町", "3.01E+05", "1.52E+06", "10,30,50,70", "100", "0.18", "1.00"),
    3: (80, "スノータウン", "カップルの集まる町", "1.36E+13", "4.47E+14", "10,30,50,70", "100", "0.16", "0.95"),
    4: (80, "マリンタウン", "青い海が広がる町", "6.17E+20", "1.32E+23", "10,30,50,70", "100", "0.14", "0.90"),
    5: (80, "オシャンタウン", "シャレオツな町", "2.79E+28", "3.89E+31", "10,30,50,70", "100", "0.12", "0.85"),
    6: (80, "キュートタウン", "カワイイが集まる町", "1.26E+36", "1.15E+40", "10,30,50,70", "100", "0.12", "0.85"),
    7: (80, "ネオンタウン", "あやしい人や物の町", "5.73E+43", "3.38E+48", "10,30,50,70", "100", "0.1", "0.80"),
    8: (80, "オエドタウン", "江戸っ子たちの町", "2.59E+51", "9.97E+56", "10,30,50,70", "100", "0.1", "0.80"),
    9: (80, "クラシコタウン", "歴史を感じる町", "1.17E+59", "2.94E+65", "10,30,50,70", "100", "0.1", "0.80"),
    10: (80, "ユメノタウン", "アトラクションの町", "5.32E+66", "8.67E+73", "10,30,50,70", "100", "0.1", "0.80"),
}
PLACEHOLDER_TOWNS = {11: "ヒミツタウン", 12: "ナゾノタウン", 13: "マボロシタウン", 14: "カゲノタウン",
                     15: "キリノタウン", 16: "ソラノタウン", 17: "ツキノタウン", 18: "ホシノタウン",
                     19: "ハテノタウン", 20: "ミライタウン"}


def boss_interval(t):
    return 10 if t == 1 else 20


def cages(t):
    return [int(x) for x in TOWNS[t][5].split(",")]


# Enemy records. Town 1: 1-7 ordinary, 8-9 mid bosses, 10 last boss. Town t >= 2: 11 per town from
# 11 + 11 (t - 2): 7 ordinary, 3 mid bosses, 1 last boss. Then the rich man, three chefs and the nurse.
def town_enemy_base(t):
    return 1 if t == 1 else 11 + 11 * (t - 2)


ENEMY_NAMES = {
    1: (["見習いコック", "町のおじさん", "肉屋のおばちゃん", "からあげ少年", "チキン好きOL", "配達のお兄さん", "食いしん坊"],
        ["からあげ屋", "やきとり屋"], "フライドチキン屋"),
    2: (["新入社員", "営業マン", "事務のお姉さん", "係長", "残業戦士", "出張サラリーマン", "受付係"],
        ["課長", "部長", "専務"], "チキン商事の社長"),
    3: (["スキーヤー", "スノーボーダー", "雪だるま職人", "デート中の彼氏", "デート中の彼女", "リフト係", "温泉客"],
        ["スキー教室の先生", "ケーキ屋のパティシエ", "ゲレンデの王子"], "ローストチキン王"),
    4: (["海水浴客", "ライフセーバー", "漁師", "釣り人", "海の家の店員", "サーファー", "日焼けギャル"],
        ["海の家の店長", "浜焼きの親方", "豪華客船の船長"], "バーガー提督"),
    5: (["カフェ店員", "ファッションモデル", "インフルエンサー", "美容師", "ソムリエ", "パン職人", "セレブ奥様"],
        ["カフェの店長", "ビストロのシェフ", "タンドリー職人"], "三ツ星シェフ"),
    6: (["ゆめかわ女子", "メイドさん", "アイドルオタク", "着ぐるみ", "クレープ屋さん", "地下アイドル", "ロリータ少女"],
        ["メイド長", "人気アイドル", "ゆるキャラ"], "カワイイの女王"),
    7: (["占い師", "ホスト", "客引き", "闇医者", "ギャンブラー", "怪しい商人", "チンピラ"],
        ["屋台の元締め", "裏カジノの支配人", "闇市の親分"], "ネオンの帝王"),
    8: (["町人", "飛脚", "岡っ引き", "浪人", "花魁", "火消し", "忍び"],
        ["焼き鳥横丁の大将", "越後屋", "お奉行さま"], "将軍さま"),
    9: (["騎士", "吟遊詩人", "修道士", "衛兵", "貴婦人", "錬金術師", "魔法使い"],
        ["騎士団長", "大司教", "宮廷料理長"], "皇帝"),
    10: (["ピエロ", "マスコット", "遊園地スタッフ", "風船売り", "マジシャン", "ジェットコースター係", "観覧車係"],
         ["サーカス団長", "パレードの主役", "お化け屋敷の主"], "ドリーム大王"),
}

ENEMY_TEXT_ORDINARY = [
    "{town}の住人。ニワトリ料理に目がない。",
    "{town}でよく見かける人間。からあげが大好物。",
    "{town}で暮らす人間。ニワトリを見ると舌なめずりする。",
    "{town}の働き者。お昼はいつもチキンと決めている。",
    "{town}の人気者。焼き鳥のタレにはうるさい。",
    "{town}を歩き回る人間。ニワトリを追いかけるのが得意。",
    "{town}の住人。食べることしか考えていない。",
]
ENEMY_TEXT_BOSS = "{town}の実力者。ニワトリたちの前に立ちはだかる。"
ENEMY_TEXT_LAST = "{town}を支配するボス。ニワトリを料理する日を夢見ている。"

SPECIAL_ENEMIES = {
    110: ("大金持ち", 999, 0, 8, "お金をたくさん持った人間。倒すとたくさんのお金が手に入る。"),
    111: ("タマゴ料理のシェフ", 998, 0, 6, "ニワトリのタマゴを集めて料理する恐ろしいシェフ。"),
    112: ("オムライス職人", 998, 0, 6, "ふわとろオムライスのためならどこへでも行く職人。"),
    113: ("親子丼職人", 998, 0, 6, "親子丼ひとすじ三十年。タマゴをねらっている。"),
    114: ("ナース", 999, 0, 4, "ボスのそばで仲間の人間を回復させる。"),
}


def enemy_records():
    """[(no, picture key, field key, name, boss type, attack pictures, text)] for 1..114."""
    recs = []
    for t in range(1, 11):
        ordinary, mids, last = ENEMY_NAMES[t]
        tn = TOWNS[t][1]
        rows = [(n, 0, ENEMY_TEXT_ORDINARY[i % 7].format(town=tn)) for i, n in enumerate(ordinary)]
        rows += [(n, 1, ENEMY_TEXT_BOSS.format(town=tn)) for n in mids]
        rows.append((last, 2, ENEMY_TEXT_LAST.format(town=tn)))
        for name, boss, text in rows:
            no = len(recs) + 1
            frames = 12 if boss == 2 else (8 if boss == 1 else 4 + no % 4)
            recs.append((no, no, t, name, boss, frames, text))
    assert len(recs) == 109, len(recs)
    for no in range(110, 115):
        name, fk, boss, frames, text = SPECIAL_ENEMIES[no]
        recs.append((no, no, fk, name, boss, frames, text))
    return recs


def town_ordinary(t):
    b = town_enemy_base(t)
    return list(range(b, b + 7))


def town_mid_bosses(t):
    if t == 1:
        return {101: 9, 102: 8, 103: 9}
    b = town_enemy_base(t) + 7
    return {101: b, 102: b + 1, 103: b + 2}


BUILD_NAMES = {
    1: {101: "やきとり屋", 102: "からあげ屋", 103: "やきとり屋2号店", 201: "フライドチキン屋"},
    2: {101: "社員食堂", 102: "立ち食いからあげ", 103: "焼き鳥居酒屋", 201: "チキン商事本社"},
    3: {101: "ゲレンデ食堂", 102: "クリスマスケーキ屋", 103: "スープカレー屋", 201: "ローストチキンの館"},
    4: {101: "海の家", 102: "浜焼き屋", 103: "クルーズ船レストラン", 201: "チキンバーガー灯台"},
    5: {101: "おしゃれカフェ", 102: "ビストロ", 103: "タンドリー専門店", 201: "三ツ星レストラン"},
    6: {101: "メイドカフェ", 102: "クレープ屋", 103: "アイドル劇場", 201: "カワイイ城"},
    7: {101: "屋台通り", 102: "裏カジノ", 103: "闇市", 201: "ネオンタワー"},
    8: {101: "焼き鳥横丁", 102: "越後屋", 103: "奉行所", 201: "お江戸城"},
    9: {101: "騎士団の食堂", 102: "大聖堂", 103: "宮廷厨房", 201: "皇帝の宮殿"},
    10: {101: "サーカステント", 102: "パレード広場", 103: "お化け屋敷", 201: "ユメノ城"},
}


def build_records():
    """[(no, key, town, mob list, boss, name or None)] for 1..122."""
    recs = []
    for t in range(1, 11):
        mobs = ",".join(str(x) for x in town_ordinary(t))
        mids = town_mid_bosses(t)
        for key in (1, 2, 3, 101, 102, 103, 201):
            boss = mids.get(key, 0)
            name = BUILD_NAMES[t].get(key)
            recs.append((len(recs) + 1, key, t, mobs, boss, name))
    t = 11
    while len(recs) < 122:
        for key in (1, 2, 3, 101, 102, 103, 201):
            if len(recs) >= 122:
                break
            recs.append((len(recs) + 1, key, t, "-1,-1", 0, None))
        t += 1
    return recs


# ---- enemy waves
def global_area(t, a):
    return a if t == 1 else 40 + 80 * (t - 2) + a


# Log slope of the wave factor per area after town 1, given at the first area of towns 2 to 10 and at the
# end of town 10 and run linearly in between; tuned with the progression check and the headless player.
# The chick squad ends any ordinary group it reaches, every three minutes: with a steeper climb the
# chickens fall behind until every area lasts just that long whatever the player buys, and with a gentler
# one the run speeds up town after town. These keep the chickens ending most ordinary groups themselves,
# each town a little longer than the last.
WAVE_SLOPE_KNOTS = {2: 0.1535, 3: 0.0500, 4: 0.0470, 5: 0.0480, 6: 0.0580, 7: 0.0600, 8: 0.0590, 9: 0.0550,
                    10: 0.0410, 11: 0.0350}
if os.environ.get("MOFU_WAVE_SLOPES"):  # tuning runs only
    WAVE_SLOPE_KNOTS = {t + 2: float(v) for t, v in enumerate(os.environ["MOFU_WAVE_SLOPES"].split(","))}
# Town 1's areas 11 to 40 run from the fixed factor of area 10 to that of its last boss along a blend of a
# straight line (0) and a curve that climbs early and levels off (1), in the log. A player with breaks
# clears most late areas with the chick squad whatever their strength, so the climb is what holds them
# about an hour; one who never breaks meets it without the breaks' coins, so it stays low enough that
# they are not held much longer than in town 2; tuned with the headless player.
# The climb tops at TOWN1_LAST_BOSS times the factor of town 2's area 1, so that a new town starts gentler
# than the end of the last; the last boss is that top eased like every heal area.
TOWN1_LIFT = 0.8
TOWN1_LAST_BOSS = 75.0
if os.environ.get("MOFU_TOWN1_LIFT"):  # tuning runs only
    TOWN1_LIFT, TOWN1_LAST_BOSS = (float(v) for v in os.environ["MOFU_TOWN1_LIFT"].split(","))
# Nurses heal the group in every fifth area, by a share of its strength every two or three seconds, so
# those areas are written far gentler than the run around them: areas 5, 15, ...; 10, 30, ...; boss
# areas; the last boss (the chick squad strikes less of the last three from town 5 on). A group the
# chickens cannot outpace falls only to luck, the chick squad or the coins of the next break, so these
# keep the chickens' damage near the heal: town 1's last boss takes minutes of its nurse's heal; tuned
# with the headless player.
HEAL_EASE = (0.04, 0.04, 0.06, 0.035)
HEAL_EASE_TOWN1 = (0.02, 0.02, 0.03, 0.018)
if os.environ.get("MOFU_HEAL_EASE"):  # tuning runs only
    HEAL_EASE = tuple(float(v) for v in os.environ["MOFU_HEAL_EASE"].split(","))
if os.environ.get("MOFU_HEAL_EASE_TOWN1"):  # tuning runs only
    HEAL_EASE_TOWN1 = tuple(float(v) for v in os.environ["MOFU_HEAL_EASE_TOWN1"].split(","))
# Each town's heal areas beside HEAL_EASE, towns 2 to 10: the damage a player brings to them falls behind
# the climb in the late towns, most without breaks, where the same ease would hold them for hours. A heal
# area the chickens cannot outpace holds the player to the next break, which makes a town's hours jump
# by a session from one seed to the next; towns 6 to 10 are eased enough that this seldom happens, so
# that each town stays at least as long as the one before.
HEAL_TOWN_SCALE = {2: 1.0, 3: 1.0, 4: 1.0, 5: 0.8, 6: 0.6, 7: 0.3, 8: 0.35, 9: 0.07, 10: 0.03}
if os.environ.get("MOFU_HEAL_TOWN_SCALE"):  # tuning runs only
    HEAL_TOWN_SCALE = {t + 2: float(v) for t, v in enumerate(os.environ["MOFU_HEAL_TOWN_SCALE"].split(","))}
# Single areas eased further or made harder beside the rules above, by (town, area): the fights that
# should be a town's hardest (its boss areas and last boss, its heal groups) are set against the damage a
# steady player brings to each of them, in area_ease.json, written by tune_areas.py with the headless player.
AREA_EASE_FILE = os.environ.get("MOFU_AREA_EASE_FILE") or os.path.join(os.path.dirname(os.path.abspath(__file__)), "area_ease.json")
with open(AREA_EASE_FILE) as _f:
    AREA_EASE = {tuple(int(x) for x in k.split("-")): v for k, v in json.load(_f).items()}
# Fixed points of the factor, by global area.
WAVE_KNOTS = {1: 1.00, 2: 4.00, 10: 8.91, 41: 1291.80}


def wave_slope(g):
    t = 2 + (g - 41) // 80
    a = (g - 41) % 80
    return WAVE_SLOPE_KNOTS[t] + (WAVE_SLOPE_KNOTS[t + 1] - WAVE_SLOPE_KNOTS[t]) * a / 80


def wave_factors():
    lw = {g: math.log(v) for g, v in WAVE_KNOTS.items()}
    ks = sorted(lw)
    out = {}
    for g in range(1, 761):
        if g <= 41:
            for a, b in zip(ks, ks[1:]):
                if a <= g <= b:
                    out[g] = math.exp(lw[a] + (lw[b] - lw[a]) * (g - a) / (b - a))
                    break
            if 10 < g < 41:
                u = (g - 10) / 30
                top = lw[41] + math.log(TOWN1_LAST_BOSS)
                out[g] = math.exp(lw[10] + (top - lw[10]) * ((1 - TOWN1_LIFT) * u + TOWN1_LIFT * (1 - (1 - u) ** 3)))
        else:
            out[g] = out[g - 1] * math.exp(wave_slope(g))
    for g in range(1, 761):
        t, a = (1, g) if g <= 40 else (2 + (g - 41) // 80, (g - 41) % 80 + 1)
        if a % 5 == 0:
            last = a == TOWNS[t][0]
            ease = HEAL_EASE_TOWN1 if t == 1 else HEAL_EASE
            out[g] *= ease[3 if last else 2 if a % boss_interval(t) == 0 else 1 if a % 10 == 0 else 0]
            if t > 1:
                out[g] *= HEAL_TOWN_SCALE[t]
        out[g] *= AREA_EASE.get((t, a), 1.0)
    for g, v in WAVE_KNOTS.items():
        out[g] = v
    return out


def format_factor(v):
    if v < 1e6:
        return "%.2f" % v
    return "%.3E" % v


GROUP_SIZE = {1: 1, 2: 3, 3: 3, 4: 5, 5: 3, 6: 5, 7: 5, 8: 7, 9: 7}


def wave_group(t, a):
    n = TOWNS[t][0]
    if (t, a) == (1, 1):
        return "1"
    if (t, a) == (1, 2):
        return "112,111,111,112,112"
    if (t, a) == (1, 10):
        return "0,3,3,3,3,3,3"
    if (t, a) == (2, 1):
        return "11"
    ordinary = town_ordinary(t)
    lead = ordinary[min(6, (a - 1) * 7 // n)]
    if a == n or a % boss_interval(t) == 0:
        side = ordinary[min(6, (a - 1) * 7 // n)]
        return ",".join(["0"] + [str(side)] * 6)
    if a in cages(t):
        return ",".join(["111", "112", "113", "112", "113"][:3 if a < 20 else 5])
    size = GROUP_SIZE[a % 10] if a % 10 else 7
    if t == 1 and a <= 9:
        size = min(size, 3)
    li = ordinary.index(lead)
    near = [ordinary[max(0, li - 1)], lead, ordinary[min(6, li + 1)]]
    members = [lead] + [near[i % 3] for i in range(size - 1)]
    return ",".join(str(m) for m in members)
